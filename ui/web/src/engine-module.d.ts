declare module 'zorpa-engine' {
  const createModule: (options: { locateFile: (path: string) => string }) => Promise<unknown>;
  export default createModule;
}
declare module 'zorpa-engine-wasm?url' {
  const url: string;
  export default url;
}
