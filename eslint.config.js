// ESLint for the view (ui/web/src): the recommended JavaScript and TypeScript rules and the rules of
// hooks. Types are checked by `tsc --noEmit` (make lint), so no rule here needs type information.
import js from '@eslint/js';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

export default tseslint.config(
  { ignores: ['**/*.d.ts', 'ui/web/src/generated/'] },
  {
    files: ['ui/web/src/**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    plugins: { 'react-hooks': reactHooks },
    linterOptions: { reportUnusedDisableDirectives: 'error' },
    // Not exhaustive-deps: effects here list a version counter or an id on purpose, to re-read the
    // engine when it says something changed.
    rules: { 'react-hooks/rules-of-hooks': 'error' },
  },
);
