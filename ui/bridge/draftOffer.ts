/**
 * The offer of a draft left by an earlier page: recovered automatically when
 * nothing newer exists, asked about when the server holds a newer copy, or
 * dropped when its text is already stored. Run by `appLifecycle` at start
 * and whenever the page becomes visible again.
 */
import { appWindow, callIfPresent, currentLanguage, notify, translate } from '../appGlobals';
import { fillPlaceholders } from '../documents/translations';
import { draftRecovery, formatDraftDate, recreateDraftDocument } from './draftRecovery';
import type { DraftInfo } from './draftRules';

const w = appWindow();

/** Delay of the offer after it is asked for, in ms (the document list settles first). */
export const DRAFT_OFFER_DELAY_MS = 1000;

const Q = '"';

/** The plain question: recover the draft named in `info`? */
export function plainQuestion(info: DraftInfo): string {
  const template = translate(
    'draftRecoveryMessage',
    currentLanguage() === 'en'
      ? 'Found unsaved draft "{fileName}" (modified: {date}). Recover it?'
      : '检测到未保存的草稿「{fileName}」(修改时间: {date})，是否恢复？',
  );
  return fillPlaceholders(template, { fileName: info.fileName, date: info.date });
}

/** The conflict question: the server's copy is newer than the draft. */
export function conflictQuestion(info: DraftInfo, cloudModified: number | null): string {
  const draftTime = formatDraftDate(info.timestamp);
  if (currentLanguage() === 'en') {
    const serverTime = cloudModified === null ? 'Unknown' : formatDraftDate(cloudModified);
    return [
      `The file ${Q}${info.fileName}${Q} has been modified on both sides:`,
      '',
      `Local draft time: ${draftTime}`,
      `Server version time: ${serverTime}`,
      '',
      'The server version is newer. Click OK to use the server version, or Cancel to recover your local draft.',
    ].join('\n');
  }
  const serverTime = cloudModified === null ? '未知' : formatDraftDate(cloudModified);
  return [
    `文件「${info.fileName}」在两端都有修改：`,
    '',
    `本地草稿时间: ${draftTime}`,
    `云端版本时间: ${serverTime}`,
    '',
    `云端版本较新。点击${Q}确定${Q}使用云端版本，点击${Q}取消${Q}恢复本地草稿。`,
  ].join('\n');
}

async function ask(question: string): Promise<boolean> {
  return typeof w.customConfirm === 'function' ? w.customConfirm(question) : false;
}

/**
 * Recovers the draft: into its document, or (when that was deleted) into a
 * new document under the draft's name. Reports it and redraws the file list.
 */
export async function recoverAndReport(): Promise<boolean> {
  const result = draftRecovery.recoverDraft();
  if (!result) return false;
  let fileName = result.fileName;
  if (result.action === 'recreate') {
    const record = recreateDraftDocument(result.draft);
    if (!record) return false;
    fileName = record.name;
  }
  const template = translate('draftRecovered', currentLanguage() === 'en' ? 'Draft "{fileName}" recovered' : '草稿「{fileName}」已恢复');
  notify(fillPlaceholders(template, { fileName }), 'success');
  const scope = w as unknown as { loadFiles?: () => unknown };
  if (typeof scope.loadFiles === 'function') scope.loadFiles();
  else callIfPresent('renderFileTree');
  return true;
}

/** Decides and acts on the earlier page's draft (no delay). */
export async function offerDraftRecovery(): Promise<void> {
  let status;
  try {
    status = await draftRecovery.checkDraftRecoveryStatus();
  } catch (error) {
    console.error('[Lifecycle] Error checking draft recovery status:', error);
    const info = draftRecovery.getDraftInfo();
    if (info && draftRecovery.hasRecoverableDraft()) {
      if (await ask(plainQuestion(info))) await recoverAndReport();
      else draftRecovery.clearDraft();
    }
    return;
  }
  if (!status.hasDraft) return;
  if (status.shouldAutoRecover) {
    await recoverAndReport();
    return;
  }
  if (status.hasConflict && status.draftInfo) {
    const useServer = await ask(conflictQuestion(status.draftInfo, status.cloudModified));
    if (useServer) {
      draftRecovery.clearDraft();
      notify(currentLanguage() === 'en' ? 'Using server version' : '已使用云端版本', 'info');
    } else {
      await recoverAndReport();
    }
    return;
  }
  draftRecovery.clearDraft();
}
