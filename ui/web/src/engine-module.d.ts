declare module '@engine/zorpa_web.js' {
  const createModule: (options: {
    locateFile: (path: string) => string;
    loadUpdateFlow: () => Promise<unknown>;
  }) => Promise<unknown>;
  export default createModule;
}
declare module '@engine/zorpa_web.wasm?url' {
  const url: string;
  export default url;
}
