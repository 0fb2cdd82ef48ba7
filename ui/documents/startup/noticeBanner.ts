/**
 * The notice bar at the top of the page (guest and network-error styles) and
 * the cookie consent bar.
 */
import { appWindow, callIfPresent, translate } from '../../appGlobals';
import { getLocalStore } from '../localStoreBoot';
import { cookieNoticeApplies } from './initialDocument';

const w = appWindow();
const NETWORK_ERROR_TEXT = '网络异常，请检查网络连接';

function bannerParts() {
  const banner = document.getElementById('topNoticeBanner');
  return {
    banner,
    icon: document.getElementById('topNoticeIcon'),
    text: document.getElementById('topNoticeText'),
  };
}

/**
 * Shows the notice bar with a style `type`, a text and an icon class. Texts
 * are shown as plain text unless `isHtml` is set by a caller that built the
 * markup itself.
 */
export function showTopNoticeBanner(type: string, text: string, iconClass = '', isHtml = false): void {
  const { banner, icon, text: textElement } = bannerParts();
  if (!banner || !textElement) return;
  banner.dataset.type = type;
  banner.className = `top-notice-banner top-notice-${type}`;
  if (icon) icon.className = `top-notice-icon ${iconClass}`.trim();
  if (isHtml) textElement.innerHTML = text;
  else textElement.textContent = text;
  banner.hidden = false;
  document.body.classList.add('has-top-notice');
}

/** Hides the notice bar. */
export function hideTopNoticeBanner(): void {
  const { banner } = bannerParts();
  if (banner) banner.hidden = true;
  document.body.classList.remove('has-top-notice');
}

/** The guest notice; its text and dismissal belong to the account module when present. */
export function showGuestNoticeBanner(): void {
  if (getLocalStore().getItem('guestNoticeDismissed') === 'true') return;
  const accountBanner = (w as unknown as { showAccountGuestNotice?: () => void }).showAccountGuestNotice;
  if (typeof accountBanner === 'function') {
    accountBanner();
    return;
  }
  showTopNoticeBanner('guest', translate('notLoggedIn', '未登录：文档仅保存在本设备上'), 'icon-user');
}

/** The network-error notice. */
export function showNetworkErrorBanner(): void {
  showTopNoticeBanner('network-error', NETWORK_ERROR_TEXT, 'icon-warning');
}

let bannerInitialised = false;

/** Binds the close button and the online/offline reports (once). */
export function initTopNoticeBanner(): void {
  if (bannerInitialised) return;
  bannerInitialised = true;
  document.getElementById('topNoticeClose')?.addEventListener('click', () => {
    if (document.getElementById('topNoticeBanner')?.dataset.type === 'guest') {
      getLocalStore().setItem('guestNoticeDismissed', 'true');
    }
    hideTopNoticeBanner();
  });
  window.addEventListener('offline', showNetworkErrorBanner);
  window.addEventListener('online', () => {
    const banner = document.getElementById('topNoticeBanner');
    if (banner && !banner.hidden && banner.dataset.type === 'network-error') hideTopNoticeBanner();
    callIfPresent('onNetworkRestored');
  });
}

function systemTimeZone(): string | null {
  try {
    return Intl.DateTimeFormat().resolvedOptions().timeZone || null;
  } catch {
    return null;
  }
}

/** Shows the cookie bar when no consent is stored and the time zone is a listed one. */
export function initCookieNotice(): void {
  const bar = document.getElementById('cookieNotice');
  if (!bar) return;
  const store = getLocalStore();
  bar.hidden = !cookieNoticeApplies(systemTimeZone(), store.getItem('cookieConsent'));
  document.getElementById('cookieAcceptBtn')?.addEventListener('click', () => {
    store.setItem('cookieConsent', 'true');
    bar.hidden = true;
  });
}
