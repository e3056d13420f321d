import { Check, Pencil, Plus, RotateCcwClock, Settings, Share, Share2, type LucideIcon } from 'lucide-preact';

// The header's icons by the names the engine gives them.
export const headerIcons: Record<string, LucideIcon> = {
  'rotate-ccw-clock': RotateCcwClock,
  share: Share,
  'share-2': Share2,
  pencil: Pencil,
  check: Check,
  plus: Plus,
  settings: Settings,
};

// Sizes in px: the check mark and the plus are 1.25 rem, the others 18 px.
export const headerIconSize = (icon: string): number => (icon === 'check' || icon === 'plus' ? 20 : 18);
