#!/usr/bin/python3
"""A whole game in headless chromium against `lumo-cli serve` on the loopback.

The browser takes the guest's seat at a table of two with the computer, plays every move through
the page's own buttons, is reloaded in the middle of the game and must take its seat back, and at
the end shows the scores and the history the host printed. Every frame the page received is read
back from the browser's own log and checked for cards its seat may not see.

Usage: browser_game.py LUMO_CLI [--seed N] [--shots DIR]
       browser_game.py --link URL [--shots DIR]

With --link the table is another host's (a window's): the page plays there alone, and what it
shows at the end is printed on a line "PAGE_FINAL {json}" for that host's test to compare.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

GAME_LIMIT_S = 240
SEATS = [1, 2, 3, 4]


def fail(text):
    print('FAIL: ' + text, file=sys.stderr)
    sys.exit(1)


def start_host(cli, seed, players, network):
    host = subprocess.Popen(
        [cli, 'serve', '--address', '127.0.0.1', '--port', '0', '--players', str(players),
         '--network', network, '--seed', str(seed), '--json'],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    printed = {}
    deadline = time.time() + 20
    while time.time() < deadline and 'ссылка' not in printed:
        line = host.stdout.readline()
        if not line:
            break
        key, _, value = line.partition(': ')
        printed[key] = value.strip()
    if 'ссылка' not in printed:
        host.kill()
        fail('the host printed no link')
    return host, printed


def start_browser(width, height, phone=False):
    options = Options()
    options.binary_location = '/usr/bin/chromium'
    for argument in ('--headless=new', '--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage',
                     '--no-first-run', '--disable-extensions', '--disable-background-networking',
                     '--disable-component-update', '--disable-sync', '--disable-default-apps',
                     '--metrics-recording-only', '--no-default-browser-check',
                     '--window-size=%d,%d' % (width, height)):
        options.add_argument(argument)
    options.add_argument('--user-data-dir=' + tempfile.mkdtemp(prefix='lumo-chromium-'))
    options.set_capability('goog:loggingPrefs', {'performance': 'ALL', 'browser': 'ALL'})
    driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
    driver.set_page_load_timeout(20)
    # The window cannot be made as narrow as a phone: its page is shown as a phone's is.
    driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride', {
        'width': width, 'height': height, 'deviceScaleFactor': 2 if phone else 1, 'mobile': phone})
    if phone:
        driver.execute_cdp_cmd('Emulation.setTouchEmulationEnabled', {'enabled': True, 'maxTouchPoints': 5})
    return driver


# One step of play through the page's buttons: a legal card (with a suit for a jack that asks),
# else the stock when it is marked, else "Пас"; the dialogs closed as a person would. Asked to
# click, it clicks; otherwise it says what it would press and where, for a tap or a key.
PLAY_STEP = r"""
const way = arguments[0];
const $ = (id) => document.getElementById(id);
const over = $('over-dialog');
if (over.open) { over.querySelector('button').click(); return 'over'; }
const suit = $('suit-dialog');
if (suit.open) {
  suit.querySelector('.suit').click();
  $('suit-order').click();
  return 'suit';
}
if ($('table').hidden) return 'waiting';
const press = (element, act) => {
  if (way === 'click') { element.click(); return act; }
  element.scrollIntoView({block: 'center'});
  const r = element.getBoundingClientRect();
  return {act, selector: element.dataset.card ? '#hand [data-card="' + element.dataset.card + '"]' : '#' + element.id,
          x: r.left + Math.min(r.width / 2, 20), y: r.top + r.height / 2};
};
const legal = document.querySelector('#hand .card-button.legal');
if (legal) return press(legal, 'lay ' + legal.dataset.card);
if ($('stock').classList.contains('hint')) return press($('stock'), 'draw');
if (!$('pass').hidden) return press($('pass'), 'pass');
return 'waiting';
"""

# The keys the page answers at the table, as on the window: Enter on a card, «к» for the stock,
# «п» to pass.
TABLE_KEYS = {'draw': 'к', 'pass': 'п'}


def play_step(driver, way):
    """A move by a click, a tap of a finger or the keyboard; what was done."""
    done = driver.execute_script(PLAY_STEP, way)
    if isinstance(done, str):
        return done
    if way == 'touch':
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {
            'type': 'touchStart', 'touchPoints': [{'x': done['x'], 'y': done['y']}]})
        driver.execute_cdp_cmd('Input.dispatchTouchEvent', {'type': 'touchEnd', 'touchPoints': []})
    elif done['act'].startswith('lay'):
        # The table may have changed since: a card gone from the hand is looked for again.
        if not driver.execute_script('const card = document.querySelector(arguments[0]);'
                                     'if (card) card.focus(); return card !== null;',
                                     done['selector']):
            return 'waiting'
        ActionChains(driver).send_keys(Keys.ENTER).perform()
    else:
        driver.execute_script('document.activeElement.blur()')
        ActionChains(driver).send_keys(TABLE_KEYS[done['act']]).perform()
    return done['act']


PAGE_STATE = r"""
const $ = (id) => document.getElementById(id);
const totals = [...document.querySelectorAll('#scores tfoot .total')].map((c) =>
  [Number(c.dataset.seat), Number(c.dataset.score), Number(c.dataset.letters)]);
const rows = [...document.querySelectorAll('#scores tbody tr')].map((r) =>
  [...r.children].map((c) => c.textContent));
return {connection: $('connection').textContent, status: $('status').textContent, totals, rows,
        log: [...document.querySelectorAll('#log li')].map((li) => li.textContent),
        over: $('over-dialog').open || $('status').textContent === 'Игра окончена!',
        winner: $('over-winner').textContent};
"""


def received_frames(driver):
    frames = []
    for entry in driver.get_log('performance'):
        message = json.loads(entry['message'])['message']
        if message.get('method') == 'Network.webSocketFrameReceived':
            frames.append(message['params']['response']['payloadData'])
    return frames


def check_frames(frames, seat, watching):
    """Every view shows the seat only its own hand's cards, and open hands at a round's end; no
    event names a card dealt or drawn into another hand."""
    checked = 0
    for text in frames:
        m = json.loads(text)
        if m.get('type') == 'view':
            ended = m['phase'] in ('round_over', 'game_over')
            for hand in m['hands']:
                if 'cards' not in hand:
                    continue
                if not ended and (watching or hand['seat'] != seat):
                    fail('a view showed the cards of seat %d to seat %d: %s' % (hand['seat'], seat, text))
            checked += 1
        elif m.get('type') == 'event' and m['event'] in ('card_dealt', 'card_drawn'):
            if m['card'] != 0 and (watching or m['seat'] != seat):
                fail('an event named a card of seat %d to seat %d: %s' % (m['seat'], seat, text))
            checked += 1
    return checked


def finish_elsewhere(driver, frames, seat_before):
    """The end of a game at another host's table: the page's checks, and what it shows."""
    deadline = time.time() + 10
    state = driver.execute_script(PAGE_STATE)
    while not state['over'] and time.time() < deadline:
        time.sleep(0.05)
        state = driver.execute_script(PAGE_STATE)
    frames += received_frames(driver)
    welcomes = [json.loads(f) for f in frames if json.loads(f).get('type') == 'welcome']
    if seat_before is None or welcomes[-1]['seat'] != seat_before['seat']:
        fail('the reload did not take the same seat back')
    checked = check_frames(frames, welcomes[-1]['seat'], False)
    if not state['over']:
        fail('the page did not show the end of the game')
    print('frames checked %d' % checked)
    print('PAGE_FINAL ' + json.dumps({'seat': welcomes[-1]['seat'], 'totals': state['totals'],
                                      'rows': state['rows']}, ensure_ascii=False), flush=True)


def letter_text(entry):
    return 'лумо'[:-entry // 1000] if entry <= -1000 else str(entry)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('cli', nargs='?', default='')
    parser.add_argument('--link', default='')
    parser.add_argument('--seed', type=int, default=11)
    parser.add_argument('--shots', default='')
    parser.add_argument('--width', type=int, default=390)
    parser.add_argument('--height', type=int, default=844)
    args = parser.parse_args()

    host = None
    link = args.link
    if not link:
        host, printed = start_host(args.cli, args.seed, 2, '3')
        link = printed['ссылка']
        if not re.fullmatch(r'http://127\.0\.0\.1:\d+/#' + printed['код'], link):
            fail('the link does not carry the code: ' + link)
    driver = start_browser(args.width, args.height, phone=args.width < 600)
    watcher = start_browser(1280, 860) if host else None
    frames = []
    try:
        opened = time.time()
        driver.get(link)
        while not driver.find_element(By.ID, 'join-name').is_displayed():
            if time.time() - opened > 20:
                fail('the page was shown no way in')
            time.sleep(0.01)
        driver.find_element(By.ID, 'join-name').send_keys('Браузер')
        driver.find_element(By.ID, 'join-sit').click()
        while not driver.execute_script("return !document.getElementById('table').hidden && "
                                        "document.querySelectorAll('#hand img').length > 0"):
            if time.time() - opened > 20:
                fail('the table was never shown')
            time.sleep(0.01)
        print('open to table shown: %.0f ms' % ((time.time() - opened) * 1000))
        # A watcher comes with the same link and watches instead of sitting down.
        if watcher:
            watcher.get(link)
        while watcher and not watcher.find_element(By.ID, 'join-watch').is_displayed():
            if time.time() - opened > 20:
                fail('the watcher was shown no way in: %s' % watcher.get_log('browser'))
            time.sleep(0.01)
        if watcher:
            watcher.find_element(By.ID, 'join-watch').click()
        while watcher and 'Вы смотрите игру' not in watcher.execute_script(PAGE_STATE)['connection']:
            if time.time() - opened > 20:
                fail('the watcher was not let in')
            time.sleep(0.01)
        if args.shots:
            time.sleep(0.5)
            driver.save_screenshot(os.path.join(args.shots, 'web-start-%dx%d.png' % (args.width, args.height)))
            if watcher:
                watcher.save_screenshot(os.path.join(args.shots, 'web-watcher-start-1280x860.png'))

        moves = 0
        reloaded = False
        seat_before = None
        started = time.time()
        while True:
            if time.time() - started > GAME_LIMIT_S:
                fail('the game did not end in time')
            # By turns a finger's tap, the keyboard and a click, so that each plays a part.
            done = play_step(driver, ('touch', 'keys', 'click')[moves % 3])
            if done.startswith(('lay', 'draw', 'pass', 'suit')):
                moves += 1
            if moves == 25 and not reloaded:
                reloaded = True
                if args.shots:
                    driver.save_screenshot(os.path.join(args.shots, 'web-mid-%dx%d.png' % (args.width, args.height)))
                    if watcher:
                        watcher.save_screenshot(os.path.join(args.shots, 'web-watcher-mid-1280x860.png'))
                frames += received_frames(driver)
                seat_before = [json.loads(f) for f in frames if json.loads(f).get('type') == 'welcome'][-1]
                driver.refresh()
                back = time.time()
                while 'Вы снова за столом' not in driver.execute_script(PAGE_STATE)['connection']:
                    if time.time() - back > 20:
                        fail('the reloaded page did not take its seat back: ' + driver.execute_script(PAGE_STATE)['connection'])
                    time.sleep(0.02)
            if (host and host.poll() is not None) or done == 'over':
                break
            state = driver.execute_script(PAGE_STATE)
            if state['over']:
                if args.shots:
                    driver.save_screenshot(os.path.join(args.shots, 'web-over-%dx%d.png' % (args.width, args.height)))
                break
            if done == 'waiting':
                time.sleep(0.01)
        if not host:
            finish_elsewhere(driver, frames, seat_before)
            return
        final = None
        out, _ = host.communicate(timeout=30)
        for line in out.splitlines():
            if line.startswith('{"code"'):
                final = json.loads(line)
        if final is None:
            fail('the host printed no final table')
        # The page shows the final view once the game is over.
        deadline = time.time() + 10
        while True:
            state = driver.execute_script(PAGE_STATE)
            if state['over'] or time.time() > deadline:
                break
            time.sleep(0.05)
        frames += received_frames(driver)
        if not reloaded:
            fail('the game ended before the reload')
        welcomes = [json.loads(f) for f in frames if json.loads(f).get('type') == 'welcome']
        if len(welcomes) < 2 or welcomes[-1]['seat'] != seat_before['seat'] or welcomes[-1]['token'] != seat_before['token']:
            fail('the reload did not take the same seat back')
        seat = welcomes[-1]['seat']
        checked = check_frames(frames, seat, False)
        totals = {s: (score, letters) for s, score, letters in state['totals']}
        for s in (1, 3):
            if totals.get(s) != (final['scores'][s - 1], final['letters'][s - 1]):
                fail('seat %d: the page shows %s, the host %s' % (s, totals.get(s), (final['scores'][s - 1], final['letters'][s - 1])))
        history = [[letter_text(row[0]), letter_text(row[1])] for row in final['history']]
        if state['rows'] != history:
            fail('the page shows the history %s, the host %s' % (state['rows'], history))
        if not state['over'] or not any(line.startswith('Игра окончена') for line in state['log']):
            fail('the page did not show the end of the game')
        # The watcher saw the same end, and never a card closed to any seat.
        deadline = time.time() + 10
        while not watcher.execute_script(PAGE_STATE)['over'] and time.time() < deadline:
            time.sleep(0.05)
        seen = watcher.execute_script(PAGE_STATE)
        if args.shots:
            watcher.save_screenshot(os.path.join(args.shots, 'web-watcher-over-1280x860.png'))
        watched = received_frames(watcher)
        watcher_checked = check_frames(watched, 0, True)
        if {s: (score, letters) for s, score, letters in seen['totals']} != totals:
            fail('the watcher shows %s, the player %s' % (seen['totals'], totals))
        if not seen['over']:
            fail('the watcher did not see the end of the game')
        if any(json.loads(f).get('type') == 'refused' for f in watched):
            fail('the watcher was refused something')
        print('moves %d, frames checked %d (watcher %d), rounds %d, scores %s' % (moves, checked, watcher_checked, len(history), final['scores']))
        console = [e for e in driver.get_log('browser') + watcher.get_log('browser') if e['level'] == 'SEVERE']
        if console:
            fail('the page logged errors: %s' % console)
    finally:
        driver.quit()
        if watcher:
            watcher.quit()
        if host and host.poll() is None:
            host.kill()
    print('OK')


if __name__ == '__main__':
    main()
