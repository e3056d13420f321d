import { atlas, atlasUrl } from 'virtual:flag-atlas';
import { useEffect, useState } from 'preact/hooks';

interface FlagBadgeProps {
  code: string;
  flag: string | null;
  size?: string; // CSS length; 2.25 rem unless given
}

// Whether the flags' picture could not be loaded, learnt once for every badge of the page.
let atlasFailed = false;
const atlasListeners = new Set<() => void>();
let atlasProbe: HTMLImageElement | null = null;

function useAtlasFailed(): boolean {
  const [failed, setFailed] = useState(atlasFailed);
  useEffect(() => {
    const listener = () => setFailed(true);
    atlasListeners.add(listener);
    if (!atlasProbe) {
      // The same URL as the badges' background, so the browser loads and decodes it once.
      atlasProbe = new Image();
      atlasProbe.onerror = () => {
        atlasFailed = true;
        for (const notify of atlasListeners) notify();
      };
      atlasProbe.src = atlasUrl;
    } else if (atlasFailed) setFailed(true);
    return () => void atlasListeners.delete(listener);
  }, []);
  return failed;
}

// The flag's tile of the picture, scaled so that a tile fills the badge inside its 1 px border.
function tileStyle(cell: [number, number], size: string) {
  const pitch = atlas.tile + 2 * atlas.margin;
  const scale = (pixels: number) => `calc((${size} - 2px) * ${pixels / atlas.tile})`;
  return {
    backgroundImage: `url(${atlasUrl})`,
    backgroundSize: `${scale(atlas.columns * pitch)} ${scale(atlas.rows * pitch)}`,
    backgroundPosition: `${scale(-(cell[0] * pitch + atlas.margin))} ${scale(-(cell[1] * pitch + atlas.margin))}`,
  };
}

// A currency's round flag, or its code in letters when it has none or the flags failed to load.
export function FlagBadge({ code, flag, size = '2.25rem' }: FlagBadgeProps) {
  const failed = useAtlasFailed();
  const box = { width: size, height: size };
  const cell = flag === null ? undefined : atlas.cells[flag];
  if (cell === undefined || failed)
    return (
      <span
        style={box}
        class="grid shrink-0 place-items-center rounded-full bg-zinc-200 text-[10px] leading-none font-bold text-zinc-600 dark:bg-zinc-700 dark:text-zinc-300"
        aria-hidden="true"
      >
        {code}
      </span>
    );
  return (
    <span
      style={{ ...box, ...tileStyle(cell, size) }}
      class="shrink-0 rounded-full border border-black/10 bg-clip-padding bg-no-repeat dark:border-white/10"
      aria-hidden="true"
      data-flag={flag}
    />
  );
}
