import { useState } from 'preact/hooks';

interface FlagBadgeProps {
  code: string;
  flag: string | null;
  size?: string; // CSS length; 2.25 rem unless given
}

// A currency's round flag, or its code in letters when it has none or the image failed to load.
export function FlagBadge({ code, flag, size = '2.25rem' }: FlagBadgeProps) {
  const [failed, setFailed] = useState(false);
  const box = { width: size, height: size };
  if (flag === null || failed)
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
    <img
      style={box}
      class="shrink-0 rounded-full border border-black/10 object-cover dark:border-white/10"
      src={`${import.meta.env.BASE_URL}flags/${flag}.svg`}
      alt=""
      loading="lazy"
      decoding="async"
      draggable={false}
      onError={() => setFailed(true)}
    />
  );
}
