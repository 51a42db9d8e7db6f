// The page's seat at the table: joins with the code of the link, keeps its seat's token for the
// tab, plays the seat's moves, and comes back by itself after a drop or a reload.

import {
  codeFromFragment, isSeatToken, joinFrame, MAX_NAME_CHARS, moveFrame, readHostMessage, TableCounts,
} from './protocol.js';
import { jackAsksSuit, legalMoves, seatsInPlay, whyRefused } from './rules.js';
import { MoveStory } from './story.js';
import { running, TableView } from './table.js';

const $ = (id) => document.getElementById(id);

// The pauses between tries to come back: quick at first, then every few seconds for a while.
const RECONNECT_DELAYS_MS = [300, 700, 1500, 3000, 5000];
const RECONNECT_ATTEMPTS = 40;

const FAREWELLS = {
  host_closed: 'Хозяин закрыл стол. Игра за ним окончена.',
  seat_taken_back: 'Ваше место за столом занято другим подключением с вашим ключом.',
};

const page = {
  code: '',
  name: '',
  watching: false,
  token: '',
  seat: 0,
  names: ['', '', '', '', ''],
  view: null,
  history: [],
  story: new MoveStory(),
  counts: new TableCounts(),
  socket: null,
  welcomed: false,
  everWelcomed: false,
  ended: false,
  attempts: 0,
  movedAtStep: -1,
  pendingJack: 0,
  gameOverShown: false,
  gameOver: null,
  moving: false,
};

const tableView = new TableView({
  lay: (card) => lay(card),
  draw: () => move({ kind: 'draw' }, legalMoves(page.view).draw),
  pass: () => move({ kind: 'pass' }, legalMoves(page.view).pass),
  refused: (card) => refusedCard(card),
});

function tokenKey() {
  return 'lumo.seat.' + page.code;
}

function tell(text) {
  $('status').textContent = text;
}

function connection(text) {
  $('connection').textContent = text;
}

function showTable() {
  $('join').hidden = true;
  $('table').hidden = false;
  $('side').hidden = false;
  document.body.classList.toggle('watching', page.watching);
}

function connect() {
  const socket = new WebSocket('ws://' + location.host + '/');
  page.socket = socket;
  socket.addEventListener('open', () => {
    socket.send(joinFrame(page.code, page.name, page.watching ? '' : page.token, page.watching));
  });
  socket.addEventListener('message', (e) => {
    if (socket !== page.socket) return;
    const message = readHostMessage(e.data);
    if (message) arrived(message);
  });
  socket.addEventListener('close', () => {
    if (socket !== page.socket) return;
    page.socket = null;
    ended();
  });
}

function ended() {
  page.welcomed = false;
  if (page.ended) return;
  if (!page.everWelcomed && page.attempts === 0 && page.refusal) {
    finish('Хозяин стола не посадил вас за стол: ' + page.refusal + '.');
    return;
  }
  if (page.attempts >= RECONNECT_ATTEMPTS) {
    finish('Связь со столом потеряна, вернуться за него не удалось.');
    return;
  }
  connection('Соединение потеряно, подключаюсь снова…');
  const delay = RECONNECT_DELAYS_MS[Math.min(page.attempts, RECONNECT_DELAYS_MS.length - 1)];
  ++page.attempts;
  setTimeout(connect, delay);
}

function finish(text) {
  page.ended = true;
  connection(text);
  tell(text);
  render();
}

function arrived(m) {
  switch (m.type) {
    case 'welcome': {
      const back = page.everWelcomed || (page.token !== '' && m.token === page.token);
      page.welcomed = page.everWelcomed = true;
      page.attempts = 0;
      page.refusal = '';
      page.seat = m.seat;
      if (!page.watching) {
        page.token = m.token;
        sessionStorage.setItem(tokenKey(), m.token);
        sessionStorage.setItem('lumo.name', page.name);
      }
      takeNames(m.players);
      showTable();
      connection(page.watching ? 'Вы смотрите игру' : back ? 'Вы снова за столом' : 'Вы за столом; игру ведёт хозяин стола');
      break;
    }
    case 'seats':
      takeNames(m.players);
      render();
      break;
    case 'view':
      viewArrived(m);
      break;
    case 'event':
      page.story.tell(page.counts.read(m));
      if (m.event === 'game_over') page.gameOver = m;
      if (m.event === 'new_game') {
        page.gameOver = null;
        page.gameOverShown = false;
        page.history = [];
      }
      tableView.renderLog(page.story.lines);
      break;
    case 'history':
      if (m.from <= page.history.length) page.history.splice(m.from, page.history.length - m.from, ...m.rows);
      render();
      break;
    case 'refused':
      if (!page.welcomed) {
        page.refusal = m.text;
        if (!page.everWelcomed) finish('Хозяин стола не посадил вас за стол: ' + m.text + '.');
      } else if (page.movedAtStep === page.view?.step) {
        page.movedAtStep = -1;
        tell('Ход не принят: ' + m.text);
      }
      break;
    case 'bye':
      sessionStorage.removeItem(tokenKey());
      // A table whose game is over says so itself; the page keeps showing «Игра окончена!».
      if (m.reason === 'game_over' && page.view?.phase === 'game_over') {
        page.ended = true;
        connection('');
        break;
      }
      finish(FAREWELLS[m.reason] || 'Хозяин стола попрощался: «' + m.reason.slice(0, 40) + '».');
      break;
  }
}

function takeNames(players) {
  const names = ['', '', '', '', ''];
  for (const p of players) names[p.seat] = p.name;
  page.names = names;
  page.story.setNames(names);
}

function viewArrived(view) {
  const first = page.view === null;
  page.view = view;
  page.counts.setView(view);
  page.movedAtStep = -1;
  if (first) page.story.setTable(view, page.names, view.history_rows);
  if (page.history.length > view.history_rows) page.history.length = view.history_rows;
  render();
  if (view.phase === 'game_over' && page.gameOver && !page.gameOverShown) showGameOver();
  else if (view.phase === 'round_over') tell('Следующую партию раздаёт хозяин стола');
  else if (running(view) && view.turn !== view.seat) tell('');
}

function render() {
  tableView.render(page);
  tableView.renderLog(page.story.lines);
}

function send(frame) {
  if (!page.socket || !page.welcomed || page.socket.readyState !== WebSocket.OPEN) return false;
  page.socket.send(frame);
  return true;
}

function move(m, allowed) {
  if (page.watching || !page.view || page.ended) return;
  if (!allowed) {
    if (running(page.view) && page.view.turn !== page.view.seat) tell('Сейчас ходит ' + (page.names[page.view.turn] || 'Место ' + page.view.turn));
    return;
  }
  if (page.movedAtStep === page.view.step) return; // answered already; the host's view is on its way
  if (send(moveFrame(page.view.step, m))) {
    page.movedAtStep = page.view.step;
    tell('');
  }
}

function lay(card) {
  if (!page.view) return;
  if (jackAsksSuit(page.view, card)) {
    page.pendingJack = card;
    openSuitDialog();
    return;
  }
  move({ kind: 'lay', card }, true);
}

function refusedCard(card) {
  if (!page.view || page.watching) return;
  if (running(page.view) && page.view.turn !== page.view.seat) {
    tell('Сейчас ходит ' + (page.names[page.view.turn] || 'Место ' + page.view.turn));
    return;
  }
  const why = whyRefused(page.view, card);
  if (why) tell(why);
}

function openSuitDialog() {
  const dialog = $('suit-dialog');
  for (const b of dialog.querySelectorAll('.suit')) b.setAttribute('aria-checked', 'false');
  dialog.dataset.suit = '';
  $('suit-order').disabled = true;
  dialog.showModal();
}

function setupSuitDialog() {
  const dialog = $('suit-dialog');
  for (const b of dialog.querySelectorAll('.suit')) {
    b.addEventListener('click', () => {
      for (const other of dialog.querySelectorAll('.suit')) other.setAttribute('aria-checked', String(other === b));
      dialog.dataset.suit = b.dataset.suit;
      $('suit-order').disabled = false;
    });
    b.addEventListener('dblclick', () => dialog.close('order'));
  }
  dialog.addEventListener('close', () => {
    const card = page.pendingJack;
    page.pendingJack = 0;
    const suit = Number(dialog.dataset.suit);
    // A closed dialog without a suit leaves the jack in the hand.
    if (dialog.returnValue !== 'order' || !(suit >= 1 && suit <= 4) || !card) return;
    if (!legalMoves(page.view).cards.has(card)) return; // the table went on meanwhile
    move({ kind: 'lay', card, suit }, true);
  });
}

function showGameOver() {
  page.gameOverShown = true;
  const e = page.gameOver;
  const seats = seatsInPlay(page.view.player_count);
  const losers = seats.filter((s) => e.lost[s]).map((s) => page.names[s] || 'Место ' + s);
  $('over-winner').textContent = page.names[e.seat] || 'Место ' + e.seat;
  $('over-losers-head').textContent = losers.length > 1 ? 'ПРОИГРАЛИ:' : 'ПРОИГРАЛ:';
  $('over-losers').textContent = losers.join(', ');
  tell('Игра окончена!');
  $('over-dialog').showModal();
}

function start(watch) {
  const code = $('join-code').value.trim().toUpperCase();
  const name = $('join-name').value.trim().slice(0, MAX_NAME_CHARS);
  if (!codeFromFragment(code)) {
    $('join-note').textContent = 'Код стола — 8 латинских букв и цифр';
    return;
  }
  if (!name && !watch) {
    $('join-note').textContent = 'Нужно имя игрока';
    return;
  }
  page.code = code;
  page.name = name || 'Зритель';
  page.watching = watch;
  const kept = sessionStorage.getItem(tokenKey());
  page.token = !watch && isSeatToken(kept) ? kept : '';
  if (location.hash !== '#' + code) history.replaceState(null, '', '#' + code);
  connection('Подключаюсь…');
  connect();
}

function main() {
  setupSuitDialog();
  const code = codeFromFragment(location.hash);
  const name = sessionStorage.getItem('lumo.name') || '';
  $('join-code').value = code;
  $('join-name').value = name;
  $('join').addEventListener('submit', (e) => {
    e.preventDefault();
    start(false);
  });
  $('join-watch').addEventListener('click', () => start(true));
  window.addEventListener('resize', () => page.view && render());
  // A tab that sat at this table already goes straight back to its seat.
  if (code && name && isSeatToken(sessionStorage.getItem('lumo.seat.' + code))) {
    $('join-code').value = code;
    start(false);
    return;
  }
  $('join').hidden = false;
  (code ? $('join-name') : $('join-code')).focus();
}

main();
