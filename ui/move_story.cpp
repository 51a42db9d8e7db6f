/*
 * Turns the events of the engine into lines of Russian text that tell the game as it goes. An
 * event of a move opens a line with a head, later events hang parts on it with dashes, and the
 * line is written anew in place until it is closed. Beside the text runs a small copy of the
 * table, with scores, letters, the last card laid and the seat to move, because a line may need
 * what its event does not carry. That copy has to start from the real table through SetTable and
 * then see the events in their order.
 */
#include "ui/move_story.h"

#include "model/cards.h"
#include "model/names.h"
#include "model/scoring.h"
#include "model/seen_by_seat.h"

namespace lumo {

namespace {

constexpr const char* kDash = " — ";

// A card every seat saw laid; one that is not known here is only "a card".
std::string CardName(int card) {
    return CardSuit(card) != 0 && !IsHidden(card) ? CardLabel(card) : "карту";
}

std::string CardsWord(int n) {
    static const char* const kSmall[] = {"", "одну карту", "две карты", "три карты",
                                         "четыре карты"};
    if (n >= 1 && n <= 4) return kSmall[n];
    return std::to_string(n) + " " + RussianPlural(n, "карту", "карты", "карт");
}

// A number as it is printed, with a true minus sign.
std::string Number(int n) {
    return n < 0 ? "−" + std::to_string(-n) : std::to_string(n);
}

std::string PointsWord(int n) {
    return Number(n) + " " + RussianPlural(n, "очко", "очка", "очков");
}

// Three names give "A, B и C", two give "A и B", and an empty list gives an empty string, which
// GameOver relies on when nobody lost.
std::string JoinNames(const std::vector<std::string>& names) {
    std::string joined;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) joined += i + 1 == names.size() ? " и " : ", ";
        joined += names[i];
    }
    return joined;
}

// How the last card of a round changed its points: the others' multiplied, or the points of the
// seat that went out lowered (ScoreOfRound).
struct RoundEnding {
    std::string how;  // the words after "выходит"
    int multiplier = 1;
};

// Jacks that followed by themselves are tested first, or the ending would pass for that of a
// single jack. The one laid by hand is not among them: two automatic jacks make a run of three,
// and the others' points are told as ×6.
RoundEnding EndingOf(int lastLaid, int automaticJacks) {
    if (automaticJacks > 0) {
        const int run = automaticJacks + 1;
        return {", выложив подряд " + std::to_string(run) + " " +
                    RussianPlural(run, "валет", "валета", "валетов") + ": очки остальных ×" +
                    std::to_string(2 * run),
                2 * run};
    }
    if (IsJack(lastLaid)) return {" валетом: очки остальных удвоены", 2};
    // A queen lowers only the winner's own score, so the multiplier stays 1 and RoundScored adds
    // no note about the hands.
    if (CardValue(lastLaid) == kQueen)
        return {CardSuit(lastLaid) == kSpades ? " дамой пик: снимает 20 очков со своего счёта"
                                              : " дамой: снимает 10 очков со своего счёта",
                1};
    return {"", 1};
}

}  // namespace

// Lines already told stay. The round count comes from the history, so after three scored rounds
// the next is told as "Партия 4". The line for a restored table names mover_, so this call has to
// come before that event.
void MoveStory::SetTable(const GameState& state, const SeatNames& names) {
    names_ = names;
    playerCount_ = state.PlayerCount;
    for (int seat = 1; seat <= kSeats; ++seat) {
        scores_[seat] = state.Scores[seat];
        letters_[seat] = state.Letters[seat];
    }
    roundsScored_ = static_cast<int>(state.ScoreHistory.size());
    mover_ = state.CurrentPlayer;
}

std::string MoveStory::Name(int seat) const {
    if (seat >= 1 && seat <= kSeats && !names_[seat].empty()) return names_[seat];
    return "Место " + std::to_string(seat);
}

// The previous line is closed first, and the empty string pushed here gives Rewrite a last line to
// fill.
void MoveStory::StartLine(std::string head) {
    EndLine();
    head_ = std::move(head);
    open_ = true;
    lines_.emplace_back();
    Rewrite();
}

void MoveStory::AddPart(std::string part) {
    // With nothing under way to follow from, the words stand on a line of their own.
    if (!open_) StartLine("");
    parts_.push_back(std::move(part));
    Rewrite();
}

// The text stays in lines_; only the state for changing it goes. The part indexes are dropped
// together with parts_, as they would point into an empty list.
void MoveStory::EndLine() {
    open_ = dealing_ = false;
    head_.clear();
    parts_.clear();
    forcedPart_ = jacksPart_ = -1;
    forcedSeat_ = forcedCards_ = 0;
    automaticJacks_.clear();
}

// Built from the head and all parts each time, because a part already told can still change as
// more cards come. Without a head the first part gets no dash before it.
void MoveStory::Rewrite() {
    std::string line = head_;
    for (const std::string& part : parts_)
        line += (line.empty() ? "" : kDash) + part;
    lines_.back() = line;
}

// mover_ follows the events that name an acting seat, since TurnPassed brings the next seat and
// not the one that gives the turn on.
void MoveStory::Tell(const Event& e) {
    using Kind = Event::Kind;
    switch (e.kind) {
        case Kind::NewGame:
            scores_.fill(0);
            letters_.fill(0);
            roundsScored_ = 0;
            mover_ = 1;
            // A table cleared and then dealt is one new game.
            if (!open_ && !lines_.empty() && lines_.back() == "Новая игра") return;
            StartLine("Новая игра");
            EndLine();
            return;
        case Kind::NewRound:
            mover_ = e.seat;
            StartLine("Партия " + std::to_string(roundsScored_ + 1) + ", сдаёт " + Name(e.seat));
            // Set after StartLine, which clears it through EndLine.
            dealing_ = true;
            return;
        case Kind::CardDealt:
        case Kind::CardShown:
            return;
        case Kind::StockClosed:
            EndLine();
            return;
        case Kind::UpCardTurned:
            lastLaid_ = e.card;
            AddPart("открыта " + CardName(e.card));
            return;
        case Kind::UpJackTaken:
            AddPart("валета забирает сдающий и кладёт любую карту");
            return;
        case Kind::CardDrawn:
            if (e.forced) {
                ForcedDraw(e);
            } else {
                mover_ = e.seat;
                StartLine(e.card == 0 ? Name(e.seat) + " не может взять карту из колоды"
                                      : Name(e.seat) + " берёт карту из колоды");
            }
            return;
        case Kind::StockRanOut:
            AddPart("колода кончилась");
            return;
        case Kind::StockRefilled:
            AddPart("колода пополнена из отбоя: " + std::to_string(e.count) + " " +
                    RussianPlural(e.count, "карта", "карты", "карт"));
            return;
        case Kind::CardLaid:
            if (e.automatic) {
                // No new line starts, and lastLaid_ keeps the jack laid by hand.
                AutomaticJack(e);
                return;
            }
            mover_ = e.seat;
            lastLaid_ = e.card;
            StartLine(Name(e.seat) + " кладёт " + CardName(e.card));
            return;
        case Kind::SuitOrdered:
            mover_ = e.seat;
            StartLine(Name(e.seat) + " заказывает " + SuitSign(e.suit));
            return;
        case Kind::MovesAgain:
            mover_ = e.seat;
            // Named again only when another seat was named since.
            AddPart(forcedPart_ >= 0 ? Name(e.seat) + " ходит ещё раз" : "ходит ещё раз");
            EndLine();
            return;
        case Kind::TurnPassed:
            TurnPassed(e);
            return;
        case Kind::RoundScored:
            RoundScored(e);
            return;
        case Kind::GameOver:
            GameOver(e);
            return;
        case Kind::GameAbandoned:
            StartLine("Игра прервана");
            EndLine();
            return;
        case Kind::TableRestored:
            StartLine("Сохранённая игра продолжается: ходит " + Name(mover_));
            EndLine();
            return;
    }
}

// The seat after the one that laid a seven or the king of hearts takes its cards one by one:
// they read as one part of the line, counted as they come, until a refill comes between them.
void MoveStory::ForcedDraw(const Event& e) {
    // The part is continued only while it is the last one. With a refill told after part 0 there
    // are two parts, 0 + 1 is not 2, and a new part counts from zero. On a line without parts -1 +
    // 1 equals 0, so there it is the seat, still 0, that makes the first part start.
    const bool lastPart = open_ && forcedPart_ + 1 == static_cast<int>(parts_.size());
    if (!lastPart || forcedSeat_ != e.seat) {
        AddPart("");
        forcedPart_ = static_cast<int>(parts_.size()) - 1;
        forcedSeat_ = e.seat;
        forcedCards_ = 0;
    }
    // Card 0 means nothing was drawn: after two cards the part still says two, and only with none
    // does it tell of the empty stock.
    if (e.card != 0) ++forcedCards_;
    parts_[static_cast<size_t>(forcedPart_)] =
        forcedCards_ > 0 ? Name(e.seat) + " берёт " + CardsWord(forcedCards_) + " из колоды"
                         : Name(e.seat) + " не из чего брать: колода пуста";
    Rewrite();
}

// The jacks left in a hand that held nothing else follow the one laid by themselves.
void MoveStory::AutomaticJack(const Event& e) {
    automaticJacks_.push_back(e.card);
    // One part serves all the automatic jacks of a line; it is found again by its index and
    // written anew with the longer list.
    if (jacksPart_ < 0) {
        AddPart("");
        jacksPart_ = static_cast<int>(parts_.size()) - 1;
    }
    std::vector<std::string> cards;
    for (int jack : automaticJacks_)
        cards.push_back(CardName(jack));
    parts_[static_cast<size_t>(jacksPart_)] =
        (cards.size() == 1 ? "за ним сам ложится " : "за ним сами ложатся ") + JoinNames(cards);
    Rewrite();
}

void MoveStory::TurnPassed(const Event& e) {
    if (!open_) {
        // No card laid, no suit ordered, no deal: the seat to move gives the turn on.
        StartLine(Name(mover_) + " пасует");
    } else if (e.count > 0) {
        std::vector<std::string> skipped;
        // mover_ is still the seat that moved, so a count of 2 names the two seats after it; it
        // may change only below.
        for (int k = 1; k <= e.count; ++k)
            skipped.push_back(Name(SeatAfter(playerCount_, mover_, k)));
        AddPart(JoinNames(skipped) + (skipped.size() == 1 ? " пропускает ход" : " пропускают ход"));
    }
    if (dealing_) AddPart("первым ходит " + Name(e.seat));
    mover_ = e.seat;
    EndLine();
}

void MoveStory::RoundScored(const Event& e) {
    // Counted before EndLine, which empties the list.
    const int automaticJacks = static_cast<int>(automaticJacks_.size());
    EndLine();
    ++roundsScored_;
    const RoundEnding ending = EndingOf(lastLaid_, automaticJacks);
    lines_.push_back("Конец партии " + std::to_string(roundsScored_) + ": " + Name(e.seat) +
                     " выходит" + ending.how);

    std::vector<std::string> letterLines;
    for (int i = 0; i < playerCount_; ++i) {
        const int seat = SeatInPlay(playerCount_, i);
        const int points = e.points[seat];
        std::string line = Name(seat) + ": " + PointsWord(points);
        if (seat != e.seat && ending.multiplier > 1 && points != 0)
            line += " (карты на руке ×" + std::to_string(ending.multiplier) + ")";
        // scores_ and letters_ still hold the values from before this round, and both are needed
        // to tell what it changed.
        const SeatAfterRound after = ScoreSeat(scores_[seat], letters_[seat], points);
        const int letters = e.letters[seat];
        // The letter is judged by the event's own count, and the kept score then starts again from
        // zero.
        if (letters > letters_[seat]) {
            line += ", счёт перевалил за " + std::to_string(kScoreLimit) + " — буква и счёт с нуля";
            const std::string word = LettersTaken(letters);
            // The new letter is what the word has beyond the previous one, cut by bytes so that a
            // Cyrillic letter in UTF-8 comes out whole. This needs the shorter word to be the
            // beginning of the longer.
            const std::string letter = word.substr(LettersTaken(letters - 1).size());
            letterLines.push_back(letters >= kLettersToLose
                                      ? Name(seat) + " получает последнюю букву «" + letter +
                                            "»: слово «" + word + "» собрано"
                                      : Name(seat) + " получает букву «" + letter + "»: собрано «" +
                                            word + "»");
            scores_[seat] = 0;
        } else {
            // A score of zero alone is not enough, as it can also come from points taken off; the
            // sum has to hit the limit exactly.
            if (points != 0 && after.score == 0 && scores_[seat] + points == kScoreLimit)
                line += ", ровно " + std::to_string(kScoreLimit) + " — счёт с нуля";
            else
                line += ", счёт " + Number(after.score);
            scores_[seat] = after.score;
        }
        letters_[seat] = letters;
        lines_.push_back(line);
    }
    // Letters are told after the points of all seats, so the score lines stand together.
    lines_.insert(lines_.end(), letterLines.begin(), letterLines.end());
    mover_ = e.seat;
}

void MoveStory::GameOver(const Event& e) {
    EndLine();
    std::vector<std::string> losers;
    for (int i = 0; i < playerCount_; ++i)
        if (const int seat = SeatInPlay(playerCount_, i); e.lost[seat])
            losers.push_back(Name(seat));
    std::string line = "Игра окончена: выигрывает " + Name(e.seat);
    if (!losers.empty()) line += losers.size() == 1 ? ", проигрывает " : ", проигрывают ";
    lines_.push_back(line + JoinNames(losers));
}

}  // namespace lumo
