// A W3C WebDriver client, as small as the smoke tests need: sessions,
// navigation, scripts, keys, clicks. For WebKitGTK's WebKitWebDriver,
// which drives its MiniBrowser (--automation) in an X display.
'use strict';

const { spawn } = require('node:child_process');
const net = require('node:net');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitUntil(condition, what, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    if (await condition()) return;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Starts `driver` (a WebDriver server binary) on a free port; its process
// and its URL.
async function startDriver(driver, env) {
  const port = await freePort();
  const child = spawn(driver, [`--port=${port}`], { env: { ...process.env, ...env }, stdio: 'ignore' });
  const base = `http://127.0.0.1:${port}`;
  await waitUntil(async () => {
    try {
      return (await fetch(`${base}/status`)).ok;
    } catch {
      return false;
    }
  }, `${driver} to listen`);
  return { child, base };
}

class Session {
  constructor(base, id) {
    this.base = base;
    this.id = id;
  }

  async command(method, path, body) {
    const response = await fetch(`${this.base}/session/${this.id}${path}`, {
      method,
      headers: { 'Content-Type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
    return answer.value;
  }

  goto(url) {
    return this.command('POST', '/url', { url });
  }

  // Runs `script` (a function's source) with `args` in the page.
  evaluate(fn, ...args) {
    return this.command('POST', '/execute/sync', { script: `return (${fn}).apply(null, arguments);`, args });
  }

  async waitFor(fn, arg, what, timeoutMs) {
    await waitUntil(() => this.evaluate(fn, arg), what || String(fn), timeoutMs);
  }

  // Keys as a person types them: each character a key press ("\n" is
  // Enter, "\u0004" Ctrl+D).
  type(text) {
    const actions = [];
    for (const character of text) {
      if (character === '\u0004') {
        actions.push({ type: 'keyDown', value: '\uE009' }, { type: 'keyDown', value: 'd' },
          { type: 'keyUp', value: 'd' }, { type: 'keyUp', value: '\uE009' });
        continue;
      }
      const key = character === '\n' ? '\uE007' : character;
      actions.push({ type: 'keyDown', value: key }, { type: 'keyUp', value: key });
    }
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  pressWithControl(key) {
    const actions = [{ type: 'keyDown', value: '\uE009' }, { type: 'keyDown', value: key },
      { type: 'keyUp', value: key }, { type: 'keyUp', value: '\uE009' }];
    return this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async click(selector) {
    const element = await this.command('POST', '/element', { using: 'css selector', value: selector });
    return this.command('POST', `/element/${Object.values(element)[0]}/click`, {});
  }

  close() {
    return this.command('DELETE', '');
  }
}

async function newSession(base, capabilities) {
  const response = await fetch(`${base}/session`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ capabilities: { alwaysMatch: capabilities } }),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`new session: ${JSON.stringify(answer.value)}`);
  return new Session(base, answer.value.sessionId);
}

module.exports = { startDriver, newSession, waitUntil };
