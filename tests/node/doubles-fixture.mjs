// Writes doubles and the text JavaScript gives them, one per line: "<16 hex digits of the bits>
// <String(x)>". The sample is fixed by its seed, so every build checks the same values.
// Usage: node doubles-fixture.mjs OUTPUT
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';

const output = process.argv[2];
if (!output) {
    console.error('usage: node doubles-fixture.mjs OUTPUT');
    process.exit(2);
}

// xorshift64*: deterministic 64-bit words.
let state = 0x9e3779b97f4a7c15n;
const mask = (1n << 64n) - 1n;
function nextBits() {
    state ^= state >> 12n;
    state ^= (state << 25n) & mask;
    state ^= state >> 27n;
    return (state * 0x2545f4914f6cdd1dn) & mask;
}
function randomInt(n) {
    return Number(nextBits() % BigInt(n));
}

const view = new DataView(new ArrayBuffer(8));
function fromBits(bits) {
    view.setBigUint64(0, bits);
    return view.getFloat64(0);
}
function toBits(x) {
    view.setFloat64(0, x);
    return view.getBigUint64(0);
}
// Neighbouring doubles by bit pattern (same sign side).
function stepped(x, steps) {
    const bits = toBits(x) + BigInt(steps);
    return bits < 0n || bits > mask ? x : fromBits(bits);
}

const values = [];
const add = (x) => values.push(x);
const addBoth = (x) => {
    add(x);
    add(-x);
};

// Random bit patterns, NaN and infinity patterns included.
for (let i = 0; i < 80000; i++) {
    add(fromBits(nextBits()));
}

// Rates-like: 1 to 7 significant digits times a power of ten.
for (let i = 0; i < 60000; i++) {
    const digits = 1 + randomInt(7);
    const coefficient = 1 + randomInt(10 ** digits - 1);
    const power = -8 + randomInt(15);
    const x = Number(`${coefficient}e${power}`);
    add(i % 10 === 0 ? -x : x);
}

// Few significant digits at any magnitude, and their neighbours.
for (let i = 0; i < 20000; i++) {
    const digits = 1 + randomInt(17);
    const coefficient = BigInt(1 + randomInt(9)) * 10n ** BigInt(digits - 1) + (nextBits() % 10n ** BigInt(digits - 1));
    const x = Number(`${coefficient}e${-340 + randomInt(650)}`);
    add(x);
    add(stepped(x, 1));
    add(stepped(x, -1));
}

// Powers of ten, powers of two and the doubles on either side of each.
for (let k = -323; k <= 308; k++) {
    const x = Number(`1e${k}`);
    for (const s of [-1, 0, 1]) {
        addBoth(stepped(x, s));
    }
}
for (let k = -1074; k <= 1023; k++) {
    const x = 2 ** k;
    for (const s of [-2, -1, 0, 1, 2]) {
        addBoth(stepped(x, s));
    }
}

// Subnormals: the smallest, the largest, and random ones.
add(fromBits(1n));
add(fromBits(0x000fffffffffffffn));
add(fromBits(0x0010000000000000n));
for (let i = 0; i < 5000; i++) {
    addBoth(fromBits(nextBits() & 0x000fffffffffffffn));
}

// Around the switches between plain and exponent notation.
for (const edge of [1e21, 1e-7, 1e-6]) {
    for (let s = -300; s <= 300; s++) {
        addBoth(stepped(edge, s));
    }
}
for (const x of [999999999999999900000, 999999999999999999999, 0.00000009999999999999999, 1.5e-7, 2.5e21]) {
    addBoth(x);
}

// Exact ties between two shortest candidates, and integers near 2^53.
for (let i = 0; i < 3000; i++) {
    addBoth(2 ** 50 + randomInt(2 ** 20) + 0.25 * (1 + 2 * randomInt(2)));
    addBoth(2 ** 53 + 2 * randomInt(2 ** 30));
}

for (const x of [0, -0, 1, 0.1, 0.2, 0.3, 1 / 3, 2 / 3, 123.456, Number.MAX_VALUE, Number.MIN_VALUE, Number.EPSILON,
    Number.MAX_SAFE_INTEGER, 5e-324, 1.7976931348623157e308, 2.2250738585072014e-308, 9007199254740993,
    0.30000000000000004, 1.422347, 1.23e-7, Infinity, -Infinity, NaN]) {
    addBoth(x);
}

const lines = values.map((x) => `${toBits(x).toString(16).padStart(16, '0')} ${String(x)}`);
mkdirSync(dirname(output), { recursive: true });
writeFileSync(output, lines.join('\n') + '\n');
