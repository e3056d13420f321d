declare module 'virtual:flag-atlas' {
  // The picture of all flags: a grid of `columns` × `rows` square tiles of `tile` pixels, each
  // inside a margin of `margin` pixels; `cells` gives each flag's column and row.
  export const atlas: {
    columns: number;
    rows: number;
    tile: number;
    margin: number;
    cells: Record<string, [number, number]>;
  };
  export const atlasUrl: string;
}
