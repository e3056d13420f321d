// The page's end of the desktop shell's updater, loaded by the engine at its first update check.
// The package stays in the shell; the page only passes the handles that name it.
type Bridge = { invoke(facility: string, command: string, args?: object): Promise<unknown> };

function updater(command: string, args: object): Promise<unknown> {
  const host = (globalThis as { zorpaHost?: Bridge }).zorpaHost;
  if (!host) return Promise.reject(new Error('updates are installed by the desktop shell only'));
  return host.invoke('updater', command, args);
}

// [version, handle] of a newer release, or ['', ''] when none is offered.
export async function check(): Promise<[string, string]> {
  const record = (await updater('check', {})) as { version: string; handle: number } | null;
  return record ? [String(record.version), String(record.handle)] : ['', ''];
}

// [handle of the verified package bytes, ''].
export async function download(update: string): Promise<[string, string]> {
  const answer = (await updater('download', { update: Number(update) })) as { bytes: number };
  return [String(answer.bytes), ''];
}

// Resolves only when the shell installed the package but could not restart: [reason, ''].
export async function install(update: string, bytes: string): Promise<[string, string]> {
  const answer = (await updater('install', { update: Number(update), bytes: Number(bytes) })) as {
    restartError?: string;
  } | null;
  return [String(answer?.restartError ?? 'the program did not restart'), ''];
}
