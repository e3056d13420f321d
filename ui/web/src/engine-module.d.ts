declare module '@engine/zorpa_web.js' {
  const createModule: (options: { locateFile: (path: string) => string }) => Promise<unknown>;
  export default createModule;
}
declare module '@engine/zorpa_web.wasm?url' {
  const url: string;
  export default url;
}
