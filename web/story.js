// The move log in the window's own words: one line per move (a card laid and what it did, a draw,
// a pass, a suit ordered), one per deal, a summary when a round is scored and a line for each
// letter taken. Only what every seat saw is named: a card dealt or drawn never is.

import {
  cardLabel,
  cardSuit,
  cardValue,
  isCard,
  isJack,
  lettersTaken,
  LETTERS_TO_LOSE,
  QUEEN,
  russianPlural,
  SCORE_LIMIT,
  scoreSeat,
  seatAfter,
  seatInPlay,
  SPADES,
  suitSign,
} from './rules.js';

const DASH = ' — ';

function cardName(card) {
  return isCard(card) ? cardLabel(card) : 'карту';
}

function cardsWord(n) {
  const small = ['', 'одну карту', 'две карты', 'три карты', 'четыре карты'];
  if (n >= 1 && n <= 4) return small[n];
  return n + ' ' + russianPlural(n, 'карту', 'карты', 'карт');
}

// A number as it is printed, with a true minus sign.
function number(n) {
  return n < 0 ? '−' + -n : String(n);
}

function pointsWord(n) {
  return number(n) + ' ' + russianPlural(n, 'очко', 'очка', 'очков');
}

export function joinNames(names) {
  let joined = '';
  names.forEach((name, i) => {
    if (i > 0) joined += i + 1 === names.length ? ' и ' : ', ';
    joined += name;
  });
  return joined;
}

function endingOf(lastLaid, automaticJacks) {
  if (automaticJacks > 0) {
    const run = automaticJacks + 1;
    return {
      how:
        ', выложив подряд ' + run + ' ' + russianPlural(run, 'валет', 'валета', 'валетов') +
        ': очки остальных ×' + 2 * run,
      multiplier: 2 * run,
    };
  }
  if (isJack(lastLaid)) return { how: ' валетом: очки остальных удвоены', multiplier: 2 };
  if (cardValue(lastLaid) === QUEEN)
    return {
      how:
        cardSuit(lastLaid) === SPADES
          ? ' дамой пик: снимает 20 очков со своего счёта'
          : ' дамой: снимает 10 очков со своего счёта',
      multiplier: 1,
    };
  return { how: '', multiplier: 1 };
}

export class MoveStory {
  constructor() {
    this.names = ['', '', '', '', ''];
    this.playerCount = 2;
    this.scores = [0, 0, 0, 0, 0];
    this.letters = [0, 0, 0, 0, 0];
    this.roundsScored = 0;
    this.mover = 1;
    this.lines = [];
    this.endLine();
    this.lastLaid = 0;
  }

  // Who sits where and what the game stands at (a view of the table as it is now).
  setTable(view, names, historyRows) {
    this.names = names.slice();
    this.playerCount = view.player_count;
    this.scores = view.scores.slice();
    this.letters = view.letters.slice();
    this.roundsScored = historyRows;
    this.mover = view.turn;
  }

  setNames(names) {
    this.names = names.slice();
  }

  name(seat) {
    return seat >= 1 && seat <= 4 && this.names[seat] ? this.names[seat] : 'Место ' + seat;
  }

  startLine(head) {
    this.endLine();
    this.head = head;
    this.open = true;
    this.lines.push('');
    this.rewrite();
  }

  addPart(part) {
    if (!this.open) this.startLine('');
    this.parts.push(part);
    this.rewrite();
  }

  endLine() {
    this.open = false;
    this.dealing = false;
    this.head = '';
    this.parts = [];
    this.forcedPart = -1;
    this.jacksPart = -1;
    this.forcedSeat = 0;
    this.forcedCards = 0;
    this.automaticJacks = [];
  }

  rewrite() {
    let line = this.head;
    for (const part of this.parts) line += (line === '' ? '' : DASH) + part;
    this.lines[this.lines.length - 1] = line;
  }

  tell(e) {
    switch (e.event) {
      case 'new_game':
        this.scores = [0, 0, 0, 0, 0];
        this.letters = [0, 0, 0, 0, 0];
        this.roundsScored = 0;
        this.mover = 1;
        if (!this.open && this.lines.length > 0 && this.lines[this.lines.length - 1] === 'Новая игра')
          return;
        this.startLine('Новая игра');
        this.endLine();
        return;
      case 'new_round':
        this.mover = e.seat;
        this.startLine('Партия ' + (this.roundsScored + 1) + ', сдаёт ' + this.name(e.seat));
        this.dealing = true;
        return;
      case 'card_dealt':
      case 'card_shown':
        return;
      case 'stock_closed':
        this.endLine();
        return;
      case 'up_card_turned':
        this.lastLaid = e.card;
        this.addPart('открыта ' + cardName(e.card));
        return;
      case 'up_jack_taken':
        this.addPart('валета забирает сдающий и кладёт любую карту');
        return;
      case 'card_drawn':
        if (e.forced) {
          this.forcedDraw(e);
        } else {
          this.mover = e.seat;
          // A drawn card is hidden from the other seats; whether one came the view tells.
          this.startLine(
            e.none
              ? this.name(e.seat) + ' не может взять карту из колоды'
              : this.name(e.seat) + ' берёт карту из колоды',
          );
        }
        return;
      case 'stock_ran_out':
        this.addPart('колода кончилась');
        return;
      case 'stock_refilled':
        this.addPart(
          'колода пополнена из отбоя: ' + e.count + ' ' + russianPlural(e.count, 'карта', 'карты', 'карт'),
        );
        return;
      case 'card_laid':
        if (e.automatic) {
          this.automaticJack(e);
          return;
        }
        this.mover = e.seat;
        this.lastLaid = e.card;
        this.startLine(this.name(e.seat) + ' кладёт ' + cardName(e.card));
        return;
      case 'suit_ordered':
        this.mover = e.seat;
        this.startLine(this.name(e.seat) + ' заказывает ' + suitSign(e.suit));
        return;
      case 'moves_again':
        this.mover = e.seat;
        this.addPart(this.forcedPart >= 0 ? this.name(e.seat) + ' ходит ещё раз' : 'ходит ещё раз');
        this.endLine();
        return;
      case 'turn_passed':
        this.turnPassed(e);
        return;
      case 'round_scored':
        this.roundScored(e);
        return;
      case 'game_over':
        this.gameOver(e);
        return;
      case 'game_abandoned':
        this.startLine('Игра прервана');
        this.endLine();
        return;
      case 'table_restored':
        this.startLine('Сохранённая игра продолжается: ходит ' + this.name(this.mover));
        this.endLine();
        return;
      default:
        return;
    }
  }

  forcedDraw(e) {
    const lastPart = this.open && this.forcedPart + 1 === this.parts.length;
    if (!lastPart || this.forcedSeat !== e.seat) {
      this.addPart('');
      this.forcedPart = this.parts.length - 1;
      this.forcedSeat = e.seat;
      this.forcedCards = 0;
    }
    if (!e.none) ++this.forcedCards;
    this.parts[this.forcedPart] =
      this.forcedCards > 0
        ? this.name(e.seat) + ' берёт ' + cardsWord(this.forcedCards) + ' из колоды'
        : this.name(e.seat) + ' не из чего брать: колода пуста';
    this.rewrite();
  }

  automaticJack(e) {
    this.automaticJacks.push(e.card);
    if (this.jacksPart < 0) {
      this.addPart('');
      this.jacksPart = this.parts.length - 1;
    }
    const cards = this.automaticJacks.map(cardName);
    this.parts[this.jacksPart] =
      (cards.length === 1 ? 'за ним сам ложится ' : 'за ним сами ложатся ') + joinNames(cards);
    this.rewrite();
  }

  turnPassed(e) {
    if (!this.open) {
      this.startLine(this.name(this.mover) + ' пасует');
    } else if (e.count > 0) {
      const skipped = [];
      for (let k = 1; k <= e.count; ++k) skipped.push(this.name(seatAfter(this.playerCount, this.mover, k)));
      this.addPart(joinNames(skipped) + (skipped.length === 1 ? ' пропускает ход' : ' пропускают ход'));
    }
    if (this.dealing) this.addPart('первым ходит ' + this.name(e.seat));
    this.mover = e.seat;
    this.endLine();
  }

  roundScored(e) {
    const automaticJacks = this.automaticJacks.length;
    this.endLine();
    ++this.roundsScored;
    const ending = endingOf(this.lastLaid, automaticJacks);
    this.lines.push(
      'Конец партии ' + this.roundsScored + ': ' + this.name(e.seat) + ' выходит' + ending.how,
    );
    const letterLines = [];
    for (let i = 0; i < this.playerCount; ++i) {
      const seat = seatInPlay(this.playerCount, i);
      const points = e.points[seat];
      let line = this.name(seat) + ': ' + pointsWord(points);
      if (seat !== e.seat && ending.multiplier > 1 && points !== 0)
        line += ' (карты на руке ×' + ending.multiplier + ')';
      const after = scoreSeat(this.scores[seat], this.letters[seat], points);
      const letters = e.letters[seat];
      if (letters > this.letters[seat]) {
        line += ', счёт перевалил за ' + SCORE_LIMIT + ' — буква и счёт с нуля';
        const word = lettersTaken(letters);
        const letter = word.slice(lettersTaken(letters - 1).length);
        letterLines.push(
          letters >= LETTERS_TO_LOSE
            ? this.name(seat) + ' получает последнюю букву «' + letter + '»: слово «' + word + '» собрано'
            : this.name(seat) + ' получает букву «' + letter + '»: собрано «' + word + '»',
        );
        this.scores[seat] = 0;
      } else {
        if (points !== 0 && after.score === 0 && this.scores[seat] + points === SCORE_LIMIT)
          line += ', ровно ' + SCORE_LIMIT + ' — счёт с нуля';
        else line += ', счёт ' + number(after.score);
        this.scores[seat] = after.score;
      }
      this.letters[seat] = letters;
      this.lines.push(line);
    }
    this.lines.push(...letterLines);
    this.mover = e.seat;
  }

  gameOver(e) {
    this.endLine();
    const losers = [];
    for (let i = 0; i < this.playerCount; ++i) {
      const seat = seatInPlay(this.playerCount, i);
      if (e.lost[seat]) losers.push(this.name(seat));
    }
    let line = 'Игра окончена: выигрывает ' + this.name(e.seat);
    if (losers.length > 0) line += losers.length === 1 ? ', проигрывает ' : ', проигрывают ';
    this.lines.push(line + joinNames(losers));
  }
}
