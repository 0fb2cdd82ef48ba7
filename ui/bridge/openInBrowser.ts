/**
 * Last-resort ways of showing a link when the host cannot open it: a new
 * browsing context, else a temporary link, else the page itself.
 */

/** The page operations the fallbacks use (replaceable in tests). */
export interface BrowserOpenEnv {
  open(url: string, target: string, features: string): unknown;
  navigate(url: string): void;
  clickTemporaryLink?(url: string): void;
}

/** The page's real operations. */
export function pageOpenEnv(): BrowserOpenEnv {
  return {
    open: (url, target, features) => window.open(url, target, features),
    navigate: (url) => window.location.assign(url),
    clickTemporaryLink: (url) => {
      const link = document.createElement('a');
      link.href = url;
      link.target = '_blank';
      link.rel = 'noopener noreferrer';
      link.style.display = 'none';
      document.body.appendChild(link);
      link.click();
      setTimeout(() => link.remove(), 120);
    },
  };
}

/**
 * Opens `url` in a new browsing context without opener or referrer. With
 * "noopener" the browser returns no window handle even on success, so only a
 * thrown refusal counts as failure; the page itself is navigated only then
 * (and, with a temporary link available, only when that link fails too), so
 * the editor is never replaced by a link that did open.
 */
export function openInNewContext(url: string, env: BrowserOpenEnv): void {
  try {
    env.open(url, '_blank', 'noopener,noreferrer');
    return;
  } catch {
    // refused: fall through
  }
  if (env.clickTemporaryLink) {
    try {
      env.clickTemporaryLink(url);
      return;
    } catch {
      // refused too: navigate
    }
  }
  env.navigate(url);
}
