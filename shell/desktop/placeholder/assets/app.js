// Stand-in for the interface: enough page to exercise the shell's files, policy, bridge and storage.
const host = window.zorpaHost;
const storage = host ? host.storage : window.localStorage;
const $ = (id) => document.getElementById(id);
const currencies = ['EUR', 'USD', 'GBP', 'CHF'];

function load() {
  try {
    const envelope = JSON.parse(storage.getItem('zorpa') ?? 'null');
    return typeof envelope?.state?.expr === 'string' ? envelope.state.expr : '';
  } catch {
    return '';
  }
}

let expression = load();

function save() {
  storage.setItem('zorpa', JSON.stringify({ state: { currencies, expr: expression }, version: 1 }));
}

function render() {
  $('expression').textContent = expression || '0';
  $('rows').replaceChildren(
    ...currencies.map((code) => {
      const row = document.createElement('li');
      row.dataset.code = code;
      const name = document.createElement('span');
      name.className = 'code';
      name.textContent = code;
      const amount = document.createElement('span');
      amount.textContent = expression || '0';
      row.append(name, amount);
      return row;
    }),
  );
}

document.addEventListener('keydown', (event) => {
  if (event.ctrlKey || event.metaKey || event.altKey) return;
  if (/^[0-9.+\-*/()%]$/.test(event.key)) expression += event.key;
  else if (event.key === 'Backspace') expression = expression.slice(0, -1);
  else if (event.key === 'Escape' || event.key === 'Delete') expression = '';
  else return;
  event.preventDefault();
  save();
  render();
});

function show(id, text, ok) {
  $(id).textContent = text;
  $(id).classList.toggle('ok', ok);
}

async function checkEngine() {
  try {
    const { instance } = await WebAssembly.instantiateStreaming(fetch('/assets/engine.wasm'));
    show('check-engine', `ready (2 + 3 = ${instance.exports.add(2, 3)})`, true);
  } catch (error) {
    show('check-engine', `failed: ${error.message}`, false);
  }
}

render();
show('check-shell', host ? 'yes' : 'no (plain browser)', !!host);
show('check-storage', host ? 'kept by the host' : 'localStorage', true);
checkEngine();

const call = (facility, command, args) =>
  host ? host.invoke(facility, command, args) : Promise.reject(new Error('no desktop shell'));

$('open-site').addEventListener('click', () =>
  call('opener', 'openUrl', { url: 'https://brenlow.com' }).catch(() => {}),
);
$('restart').addEventListener('click', () => call('process', 'restart').catch(() => {}));
$('check-update').addEventListener('click', () =>
  call('updater', 'check').then(
    (update) => show('check-updater', update ? `version ${update.version}` : 'up to date', true),
    (error) => show('check-updater', error.message, false),
  ),
);
