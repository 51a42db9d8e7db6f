/*
 * Turns the messages of the host and guest protocol into JSON frames and back. An incoming frame
 * passes Envelope (size, syntax, version, type), then the reader for its type pulls the fields
 * through a Fields object, and Finish hands back either the message or the first fault as a
 * refusal. Readers run on after a fault, so the defaults they get must stay usable as indexes
 * until Finish drops the message. Going out, Encode picks the Write overload for the message held,
 * and Start and Compact frame it. The word tables serve both directions, so their order must match
 * the enums.
 */
#include "net/protocol.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cmath>

#include "model/seen_by_seat.h"

namespace lumo::net {

namespace {

// Indexed by the value of Phase: PhaseWord looks the word up and ReadView casts the found index
// back. A new or moved phase needs the same change here, or both sides would silently misname it.
constexpr std::array<const char*, 7> kPhaseWords = {
    "no_game", "to_move", "drawn", "must_lay", "order_suit", "round_over", "game_over"};

// By Event::Kind, in its order.
constexpr std::array<const char*, 18> kEventWords = {
    "new_game",   "new_round",      "card_dealt",    "up_card_turned", "up_jack_taken",
    "card_drawn", "stock_closed",   "stock_ran_out", "stock_refilled", "card_laid",
    "card_shown", "suit_ordered",   "moves_again",   "turn_passed",    "round_scored",
    "game_over",  "game_abandoned", "table_restored"};
// Ties the last of the 18 words, index 17, to the last kind. Inserting a kind before it without
// touching the table stops the build; swapping two kinds does not, so their order has to be kept
// by hand.
static_assert(static_cast<int>(Event::Kind::TableRestored) == 17);

// Indexed by the value of SeatKind, by PlayersArray when writing and ReadPlayers when reading.
constexpr std::array<const char*, 3> kSeatKindWords = {"computer", "network", "host"};

// A refusal: why the frame was not taken.
struct Refusal {
    // `reason` is a fixed word a program can compare, `text` the Russian sentence for a person.
    QString reason, text;
};

// Reads the fields of one JSON object, each checked for its type and range; the first fault is
// kept and every later read answers a harmless default.
class Fields {
  public:
    explicit Fields(const QJsonObject& object) : object_(object) {}

    bool ok() const { return !fault_; }
    // Call only when ok() is false: with no fault stored there is nothing to dereference.
    const Refusal& fault() const { return *fault_; }

    // Later faults are dropped, because after the first one they are often just its consequences.
    void Fail(const QString& reason, const QString& text) {
        if (!fault_) fault_ = Refusal{reason, text};
    }

    bool Has(const char* key) const { return object_.contains(QLatin1String(key)); }

    long long Integer(const char* key, long long low, long long high) {
        return IntegerOf(object_.value(QLatin1String(key)), key, low, high);
    }
    // Takes the value itself so that array items get the same checks as named fields; `key` then
    // serves only the message. After a fault it returns `low`, so a seat read as 1..kSeats is
    // still a valid index.
    long long IntegerOf(const QJsonValue& value, const char* key, long long low, long long high) {
        if (!ok()) return low;
        if (value.isUndefined()) {
            Fail("missing_field", QStringLiteral("нет поля «%1»").arg(key));
            return low;
        }
        // JSON numbers arrive as doubles, so 3.0 is taken as 3 while 3.5 fails the floor test.
        const double number = value.toDouble(std::nan(""));
        if (!value.isDouble() || !std::isfinite(number) || std::floor(number) != number) {
            Fail("bad_field", QStringLiteral("поле «%1» должно быть целым числом").arg(key));
            return low;
        }
        // The range is compared as double before the cast, since converting a double that does not
        // fit an integer type is undefined behaviour.
        if (number < static_cast<double>(low) || number > static_cast<double>(high)) {
            Fail("bad_field",
                 QStringLiteral("поле «%1» вне пределов %2…%3").arg(key).arg(low).arg(high));
            return low;
        }
        return static_cast<long long>(number);
    }
    int Int(const char* key, int low, int high) {
        return static_cast<int>(Integer(key, low, high));
    }

    // A missing field is not a fault here: it gives `absent`, which is how the writers can leave
    // false flags out. A value of the wrong type is a fault and reads as false.
    bool Bool(const char* key, bool absent = false) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!ok() || value.isUndefined()) return absent;
        if (!value.isBool())
            Fail("bad_field", QStringLiteral("поле «%1» должно быть true или false").arg(key));
        return value.toBool();
    }

    // A string of at most maxChars characters with no control characters.
    QString String(const char* key, int maxChars, bool required = true) {
        // An optional field that is absent gives an empty string, the same as one sent empty, so
        // callers cannot tell the two apart.
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!ok()) return {};
        if (value.isUndefined()) {
            if (required) Fail("missing_field", QStringLiteral("нет поля «%1»").arg(key));
            return {};
        }
        if (!value.isString()) {
            Fail("bad_field", QStringLiteral("поле «%1» должно быть строкой").arg(key));
            return {};
        }
        const QString text = value.toString();
        if (text.size() > maxChars) {
            Fail("bad_field", QStringLiteral("поле «%1» длиннее %2 знаков").arg(key).arg(maxChars));
            return {};
        }
        for (QChar c : text) {
            // Refusing surrogates limits text to characters of one UTF-16 unit, so size() counts
            // whole characters; an emoji outside that range is refused.
            if (c.category() == QChar::Other_Control || c.isSurrogate()) {
                Fail("bad_field", QStringLiteral("в поле «%1» недопустимый знак").arg(key));
                return {};
            }
        }
        return text;
    }

    // One of `words`; the index, or -1 after a fault.
    template <size_t N>
    int Word(const char* key, const std::array<const char*, N>& words) {
        // The limit of 32 also bounds the unknown value quoted back in the refusal. Callers must
        // deal with -1 before casting the index to an enum.
        const QString text = String(key, 32);
        if (!ok()) return -1;
        for (size_t i = 0; i < N; ++i)
            if (words[i] != nullptr && text == QLatin1String(words[i])) return static_cast<int>(i);
        Fail("bad_field", QStringLiteral("поле «%1»: неизвестное значение «%2»").arg(key, text));
        return -1;
    }

    // An array of at most maxItems items.
    QJsonArray Array(const char* key, int maxItems, bool required = true) {
        const QJsonValue value = object_.value(QLatin1String(key));
        if (!ok()) return {};
        if (value.isUndefined()) {
            if (required) Fail("missing_field", QStringLiteral("нет поля «%1»").arg(key));
            return {};
        }
        if (!value.isArray()) {
            Fail("bad_field", QStringLiteral("поле «%1» должно быть списком").arg(key));
            return {};
        }
        const QJsonArray array = value.toArray();
        // The count is checked before a caller walks the items, so the work done for one field is
        // bounded by maxItems.
        if (array.size() > maxItems) {
            Fail("bad_field",
                 QStringLiteral("в поле «%1» больше %2 элементов").arg(key).arg(maxItems));
            return {};
        }
        return array;
    }

    // An array of exactly `count` integers low..high.
    template <class T, size_t N>
    void IntegersInto(const char* key, std::array<T, N>& into, size_t first, int low, int high) {
        // `first` is the index where filling starts. With first = 1 for arrays kept by seat, item
        // 0 of the JSON list lands in into[1], and into[0], which belongs to no seat, is left
        // alone. A list of the wrong length leaves `into` untouched; a bad item leaves `low` in
        // its place and in those after it.
        const QJsonArray array = Array(key, static_cast<int>(N - first));
        if (!ok()) return;
        if (static_cast<size_t>(array.size()) != N - first) {
            Fail("bad_field",
                 QStringLiteral("в поле «%1» нужно %2 элементов").arg(key).arg(N - first));
            return;
        }
        for (size_t i = first; i < N; ++i)
            into[i] = static_cast<T>(IntegerOf(array[static_cast<int>(i - first)], key, low, high));
    }

    // For anything but an object this returns an empty one, so callers check ok() before reading
    // from the result.
    QJsonObject ObjectOf(const QJsonValue& value, const char* key) {
        if (ok() && !value.isObject())
            Fail("bad_field", QStringLiteral("элементы поля «%1» должны быть объектами").arg(key));
        return value.toObject();
    }

  private:
    // Held by value, so a Fields can be built from a temporary, as ReadPlayers, ReadView and
    // ReadHistory do for nested items.
    QJsonObject object_;
    // Empty as long as no read has failed; ok() is nothing more than this.
    std::optional<Refusal> fault_;
};

// The frame as a JSON object of this protocol's version: its type, or a fault.
std::optional<QJsonObject> Envelope(const QByteArray& frame, Refusal& fault, QString& type) {
    // Measured before parsing, so an oversized frame costs no parse.
    if (frame.size() > kMaxFrameBytes) {
        fault = {"too_large", QStringLiteral("сообщение больше %1 байт").arg(kMaxFrameBytes)};
        return std::nullopt;
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(frame, &error);
    if (error.error != QJsonParseError::NoError) {
        fault = {"not_json", QStringLiteral("сообщение не JSON: %1").arg(error.errorString())};
        return std::nullopt;
    }
    if (!document.isObject()) {
        fault = {"not_object", QStringLiteral("сообщение должно быть объектом JSON")};
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue version = object.value(QLatin1String("v"));
    // Checked before the type, so a peer speaking another version hears that and not that its
    // message is unknown. The version must be a JSON number; a string holding the same digits is
    // refused.
    if (!version.isDouble() || version.toDouble() != kProtocolVersion) {
        fault = {"bad_version", QStringLiteral("нужна версия протокола %1").arg(kProtocolVersion)};
        return std::nullopt;
    }
    const QJsonValue typeValue = object.value(QLatin1String("type"));
    if (!typeValue.isString()) {
        fault = {"missing_field", QStringLiteral("нет поля «type»")};
        return std::nullopt;
    }
    type = typeValue.toString();
    return object;
}

// Compares against ASCII ranges because QChar's own letter tests would also accept other
// alphabets. Lower case is refused, not converted.
bool IsCodeChar(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
// Lower-case hexadecimal digits only.
bool IsTokenChar(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}
// True for an empty text, so the callers test the length as well.
template <class Predicate>
bool AllOf(const QString& text, Predicate predicate) {
    for (QChar c : text)
        if (!predicate(c)) return false;
    return true;
}

JoinMessage ReadJoin(Fields& f) {
    JoinMessage m;
    // String already refuses a code that is too long, so the length test below is there for one
    // that is too short.
    m.code = f.String("code", kCodeChars);
    m.name = f.String("name", kMaxNameChars);
    m.token = f.String("token", kTokenChars, false);
    m.seatNews = f.Bool("seat_news");
    m.watch = f.Bool("watch");
    if (f.ok() && (m.code.size() != kCodeChars || !AllOf(m.code, IsCodeChar)))
        f.Fail("bad_field", QStringLiteral("код стола — %1 латинских букв и цифр").arg(kCodeChars));
    if (f.ok() && m.name.trimmed().isEmpty())
        f.Fail("bad_field", QStringLiteral("нужно имя игрока"));
    // String turns away control characters, but format characters belong to another Unicode
    // category and would get through. They have a reason word of their own, so that the guest can
    // be told what is wrong with the name.
    if (f.ok() && HoldsFormatCharacter(m.name))
        f.Fail("bad_name", QStringLiteral("в имени невидимый знак (направление письма, пробел "
                                          "нулевой ширины): напишите имя без него"));
    // An empty token passes as no token at all; one that is present must have the full length and
    // alphabet.
    if (f.ok() && !m.token.isEmpty() &&
        (m.token.size() != kTokenChars || !AllOf(m.token, IsTokenChar)))
        f.Fail("bad_field", QStringLiteral("неверный вид ключа места"));
    return m;
}

constexpr std::array<const char*, 3> kMoveWords = {"lay", "draw", "pass"};

MoveMessage ReadMove(Fields& f) {
    MoveMessage m;
    // The limit of 2^50 lies below 2^53, up to which a double holds each integer exactly, so a
    // step survives the trip through JSON unchanged.
    m.step = f.Integer("step", 0, (1LL << 50));
    switch (f.Word("move", kMoveWords)) {
        case 0:
            m.move = Move::Lay(f.Int("card", 1, kCardCount));
            // Asked for with Has because Int would call a missing suit a fault, while a lay
            // without one is allowed.
            if (f.Has("suit")) m.move.suit = f.Int("suit", 1, 4);
            break;
        case 1:
            m.move = Move::Draw();
            break;
        case 2:
            m.move = Move::Pass();
            break;
        // Reached when Word has recorded a fault; the default move left in `m` is discarded by
        // Finish.
        default:
            break;
    }
    return m;
}

// Fields of an event; `lost`, `points` and `letters` only where the event has them.
EventMessage ReadEvent(Fields& f) {
    EventMessage m;
    Event& e = m.event;
    const int kind = f.Word("event", kEventWords);
    // After an unknown word the index is -1, which must not become an enum value.
    if (kind >= 0) e.kind = static_cast<Event::Kind>(kind);
    e.seat = static_cast<int8_t>(f.Int("seat", 0, kSeats));
    e.slot = static_cast<int8_t>(f.Int("slot", 0, kHandSlots - 1));
    e.card = static_cast<int8_t>(f.Int("card", 0, kCardCount));
    // Undoes what Write does to a hidden card, which travels as 0. Only a dealt card gets the mark
    // back; for the other kinds 0 stays 0.
    if (e.kind == Event::Kind::CardDealt && e.card == 0) e.card = kHiddenCard;  // a card is dealt
    e.suit = static_cast<int8_t>(f.Int("suit", 0, 4));
    e.count = static_cast<int8_t>(f.Int("count", 0, kCardCount));
    e.forced = f.Bool("forced");
    e.onEmptyPile = f.Bool("on_empty_pile");
    e.answersOrder = f.Bool("answers_order");
    e.automatic = f.Bool("automatic");
    // These lists are read by presence, not by kind. Each skips index 0, so its first item belongs
    // to seat 1.
    if (f.Has("points")) f.IntegersInto("points", e.points, 1, -100000, 100000);
    if (f.Has("letters")) f.IntegersInto("letters", e.letters, 1, 0, kSeats);
    if (f.Has("lost")) {
        // Read as integers first because the wire carries 0 and 1: a list starting 0, 1 sets
        // lost[1] to false and lost[2] to true.
        std::array<int, kSeats + 1> lost{};
        f.IntegersInto("lost", lost, 1, 0, 1);
        for (int s = 1; s <= kSeats; ++s)
            e.lost[s] = lost[s] != 0;
    }
    return m;
}

std::vector<SeatInfo> ReadPlayers(Fields& f) {
    std::vector<SeatInfo> players;
    const QJsonArray array = f.Array("players", kSeats);
    for (const QJsonValue& value : array) {
        // Each player gets a Fields of its own, with its own fault. That fault has to be copied to
        // `f`, or Finish would not see it; the loop then stops at the next item.
        Fields p(f.ObjectOf(value, "players"));
        if (!f.ok()) break;
        SeatInfo info;
        info.seat = p.Int("seat", 1, kSeats);
        const int kind = p.Word("kind", kSeatKindWords);
        // Word gives -1 after a fault; max keeps the cast inside the enum until the message is
        // dropped.
        info.kind = static_cast<SeatKind>(std::max(kind, 0));
        info.name = p.String("name", kMaxNameChars);
        info.connected = p.Bool("connected");
        if (!p.ok()) f.Fail(p.fault().reason, p.fault().text);
        players.push_back(info);
    }
    return players;
}

WelcomeMessage ReadWelcome(Fields& f) {
    WelcomeMessage m;
    m.seat = f.Int("seat", 0, kSeats);  // 0: a watcher, which holds no seat and no token
    // Needed only when a seat is given, which is why the seat is read first.
    m.token = f.String("token", kTokenChars, m.seat != 0);
    m.playerCount = f.Int("player_count", 2, kSeats);
    // A watcher may come without a token, but if one is sent for seat 0 it is checked like the
    // others.
    if (f.ok() && (m.seat != 0 || !m.token.isEmpty()) &&
        (m.token.size() != kTokenChars || !AllOf(m.token, IsTokenChar)))
        f.Fail("bad_field", QStringLiteral("неверный вид ключа места"));
    m.players = ReadPlayers(f);
    // A seat can lie within 1..kSeats and still be unused with this number of players, so the
    // range check alone is not enough.
    if (f.ok() && m.seat != 0 && !IsSeatInPlay(m.playerCount, m.seat))
        f.Fail("bad_field", QStringLiteral("место не в игре"));
    return m;
}

// Each field of a view may be in range while the whole is no table the rules could make. The
// guest deals the cards it cannot see into the closed hands' slots and the stock, so a view that
// counts more places than the deck has cards would have it deal past the deck's end.
void CheckWholeTable(Fields& f, const SeatView& v, const std::array<bool, kSeats + 1>& given) {
    // After a fault the view holds defaults, and counting them would prove nothing.
    if (!f.ok()) return;
    // Adds up the places a card can be in: a pile of 3, a stock of 10 and hands of 4 and 5 make
    // 22, which is then held against kCardCount.
    int cards = static_cast<int>(v.pile.size()) + v.stockLeft;
    for (int i = 0; i < v.playerCount; ++i) {
        const int seat = SeatInPlay(v.playerCount, i);
        // ReadView refuses hands of seats out of play and hands given twice; with this check there
        // is exactly one hand for each seat in play.
        if (!given[seat]) {
            f.Fail("bad_field", QStringLiteral("нет руки места %1").arg(seat));
            return;
        }
        cards += v.handCount[seat];
    }
    const bool running = IsRoundRunning(v.phase);
    // While a round runs the cards must add up to the whole deck. In other phases fewer are
    // accepted, but never more.
    if (cards > kCardCount || (running && cards != kCardCount)) {
        f.Fail("bad_field",
               QStringLiteral("карт на столе %1, а в колоде %2").arg(cards).arg(kCardCount));
        return;
    }
    if (!IsSeatInPlay(v.playerCount, v.currentPlayer)) {
        f.Fail("bad_field",
               QStringLiteral("ход у места %1, которого нет в игре").arg(v.currentPlayer));
        return;
    }
    // Compares two truths: in a running round the pile is empty exactly when the phase is MustLay.
    // An empty pile in another phase fails, and so does MustLay with cards on the pile.
    if (running && v.pile.empty() != (v.phase == Phase::MustLay)) {
        f.Fail("bad_field", QStringLiteral("пустой сброс не сходится с фазой игры"));
        return;
    }
    // The back of the pile is its top card. The test for empty comes first because back() on an
    // empty vector is undefined.
    if (running && v.orderedSuit != 0 && (v.pile.empty() || !IsJack(v.pile.back())))
        f.Fail("bad_field", QStringLiteral("масть заказана, а сверху сброса не валет"));
}

SeatView ReadView(Fields& f) {
    SeatView v;
    v.step = f.Integer("step", 0, (1LL << 50));
    v.seat = f.Int("seat", 0, kSeats);  // 0: what every seat sees, for a watcher
    // Read before the hands, since the check of each hand's seat depends on it.
    v.playerCount = f.Int("player_count", 2, kSeats);
    const int phase = f.Word("phase", kPhaseWords);
    if (phase >= 0) v.phase = static_cast<Phase>(phase);
    v.currentPlayer = f.Int("turn", 1, kSeats);
    v.orderedSuit = f.Int("suit", 0, 4);
    v.stockLeft = f.Int("stock", 0, kCardCount);
    v.historyRows = f.Int("history_rows", 0, 1 << 20);
    f.IntegersInto("scores", v.scores, 1, -1000000, 1000000);
    f.IntegersInto("letters", v.letters, 1, 0, kSeats);
    const QJsonArray pile = f.Array("pile", kCardCount);
    // Cards seen so far, shared by the pile and the open hands, so one card cannot turn up in two
    // places. Card 0 stands for an empty slot and is not counted.
    std::array<bool, kCardCount + 1> placed{};
    auto place = [&](int card) {
        if (card == 0) return;
        if (placed[card]) f.Fail("bad_field", QStringLiteral("карта %1 видна дважды").arg(card));
        placed[card] = true;
    };
    for (const QJsonValue& value : pile) {
        const int card = static_cast<int>(f.IntegerOf(value, "pile", 1, kCardCount));
        // Stops here because a failed read returns 1, which would otherwise be put on the pile as
        // a card.
        if (!f.ok()) break;
        place(card);
        v.pile.push_back(card);
    }
    const QJsonArray hands = f.Array("hands", kSeats);
    std::array<bool, kSeats + 1> given{};
    for (const QJsonValue& value : hands) {
        Fields h(f.ObjectOf(value, "hands"));
        if (!f.ok()) break;
        // If this fails, seat is 1, so the arrays indexed by it below stay in bounds even though
        // the hand is refused.
        const int seat = h.Int("seat", 1, kSeats);
        if (h.ok() && !IsSeatInPlay(v.playerCount, seat))
            h.Fail("bad_field", QStringLiteral("рука места %1, которого нет в игре").arg(seat));
        const int count = h.Int("count", 0, kHandSlots);
        // One bit per slot, lowest bit for slot 0. The value 11 is binary 1011: slots 0, 1 and 3
        // are taken, so `count` must be 3.
        const auto usedSlots = static_cast<uint32_t>(h.Integer("slots", 0, (1 << kHandSlots) - 1));
        if (h.ok() && std::popcount(usedSlots) != count)
            h.Fail("bad_field", QStringLiteral("число карт руки не сходится с её местами"));
        if (h.ok() && given[seat])
            h.Fail("bad_field", QStringLiteral("рука места %1 дана дважды").arg(seat));
        given[seat] = true;
        v.handCount[seat] = count;
        v.handSlots[seat] = usedSlots;
        if (h.Has("cards")) {
            v.handOpen[seat] = true;
            h.IntegersInto("cards", v.hands[seat], 0, 0, kCardCount);
            for (int slot = 0; slot < kHandSlots && h.ok(); ++slot) {
                const int card = v.hands[seat][slot];
                // A slot must show a card exactly when its bit is set. With slots 11, a card in
                // slot 2 is refused, and so is a 0 in slot 3, so an open hand cannot hold back one
                // of its cards.
                if ((card != 0) != ((usedSlots >> slot & 1u) != 0))
                    h.Fail("bad_field", QStringLiteral("карты руки не сходятся с её местами"));
                place(card);
            }
        }
        // Passes the hand's fault on to the view, and the loop ends at the next hand.
        if (!h.ok()) f.Fail(h.fault().reason, h.fault().text);
    }
    if (f.ok() && v.seat != 0 && !IsSeatInPlay(v.playerCount, v.seat))
        f.Fail("bad_field", QStringLiteral("место не в игре"));
    // A seated guest must be shown its own hand; seat 0 has none to show.
    if (f.ok() && v.seat != 0 && !v.handOpen[v.seat])
        f.Fail("bad_field", QStringLiteral("нет своей руки"));
    // Comes last because it needs the pile, the hand counts and `given` filled in.
    CheckWholeTable(f, v, given);
    return v;
}

HistoryMessage ReadHistory(Fields& f) {
    HistoryMessage m;
    m.from = f.Int("from", 0, 1 << 20);
    const QJsonArray rows = f.Array("rows", kHistoryRowsPerMessage);
    for (const QJsonValue& value : rows) {
        // A row is a bare list with no key, so it is wrapped in an object to let IntegersInto
        // check it. Rows are sent from index 0, unlike the scores of a view, which start at 1.
        Fields row(QJsonObject{{"row", value}});
        ScoreRow r{};
        row.IntegersInto("row", r, 0, -1000000, 1000000);
        if (!row.ok()) {
            f.Fail(row.fault().reason, row.fault().text);
            break;
        }
        m.rows.push_back(r);
    }
    return m;
}

template <class Message, class Reader>
ReadResult<Message> Finish(Fields& f, Reader read) {
    // The reader finishes before the fault is looked at, so a message with a fault is built and
    // then thrown away. Its type must be one the variant Message can be made from.
    auto message = read(f);
    ReadResult<Message> result;
    if (f.ok())
        result.message = Message(std::move(message));
    else
        result.refusal = {f.fault().reason, f.fault().text};
    return result;
}

// For frames turned down before any reader runs: a bad envelope or an unknown type.
template <class Message>
ReadResult<Message> Refused(const Refusal& fault) {
    ReadResult<Message> result;
    result.refusal = {fault.reason, fault.text};
    return result;
}

Refusal UnknownType(const QString& type) {
    // The type has had no length check of its own, so it is cut before being quoted back.
    return {"unknown_type",
            QStringLiteral("неизвестный вид сообщения «%1»").arg(type.left(kMaxNameChars * 3))};
}

// ---------------------------------------------------------------------------------------------
// Writing

QJsonObject Start(const char* type) {
    // Adds the two fields Envelope demands, so a Write overload must begin here for its frame to
    // be accepted.
    return QJsonObject{{"v", kProtocolVersion}, {"type", QLatin1String(type)}};
}

// The counterpart of IntegersInto: writer and reader of a field must use the same `first`, or the
// length check on the other side fails.
template <class T, size_t N>
QJsonArray IntegerArray(const std::array<T, N>& values, size_t first) {
    QJsonArray array;
    for (size_t i = first; i < N; ++i)
        array.append(static_cast<qint64>(values[i]));
    return array;
}

QByteArray Compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject Write(const JoinMessage& m) {
    QJsonObject o = Start("join");
    o["code"] = m.code;
    o["name"] = m.name;
    // Optional fields are left out when empty or false; ReadJoin gives the same values for missing
    // ones.
    if (!m.token.isEmpty()) o["token"] = m.token;
    if (m.seatNews) o["seat_news"] = true;
    if (m.watch) o["watch"] = true;
    return o;
}

QJsonObject Write(const MoveMessage& m) {
    QJsonObject o = Start("move");
    o["step"] = static_cast<qint64>(m.step);
    switch (m.move.kind) {
        case Move::Kind::Lay:
            o["move"] = "lay";
            o["card"] = m.move.card;
            // A suit of 0 means none and has to be omitted, because ReadMove accepts only 1 to 4
            // when the field is there.
            if (m.move.suit != 0) o["suit"] = m.move.suit;
            break;
        case Move::Kind::Draw:
            o["move"] = "draw";
            break;
        default:
            o["move"] = "pass";
            break;
    }
    return o;
}

QJsonArray PlayersArray(const std::vector<SeatInfo>& players) {
    QJsonArray array;
    for (const SeatInfo& info : players)
        array.append(
            QJsonObject{{"seat", info.seat},
                        {"kind", QLatin1String(kSeatKindWords[static_cast<int>(info.kind)])},
                        {"name", info.name},
                        {"connected", info.connected}});
    return array;
}

QJsonObject Write(const WelcomeMessage& m) {
    QJsonObject o = Start("welcome");
    o["seat"] = m.seat;
    if (!m.token.isEmpty()) o["token"] = m.token;  // a watcher has none
    o["player_count"] = m.playerCount;
    o["players"] = PlayersArray(m.players);
    return o;
}

QJsonObject Write(const SeatsMessage& m) {
    QJsonObject o = Start("seats");
    o["players"] = PlayersArray(m.players);
    return o;
}

QJsonObject Write(const SeatView& v) {
    QJsonObject o = Start("view");
    o["step"] = static_cast<qint64>(v.step);
    o["seat"] = v.seat;
    o["player_count"] = v.playerCount;
    o["phase"] = QLatin1String(PhaseWord(v.phase));
    o["turn"] = v.currentPlayer;
    o["suit"] = v.orderedSuit;
    o["stock"] = v.stockLeft;
    o["history_rows"] = v.historyRows;
    o["scores"] = IntegerArray(v.scores, 1);
    o["letters"] = IntegerArray(v.letters, 1);
    QJsonArray pile;
    for (int card : v.pile)
        pile.append(card);
    o["pile"] = pile;
    QJsonArray hands;
    // Walks the seats in play, not 1..playerCount, so the guest gets just the hands
    // CheckWholeTable expects.
    for (int i = 0; i < v.playerCount; ++i) {
        const int seat = SeatInPlay(v.playerCount, i);
        QJsonObject hand{{"seat", seat},
                         {"count", v.handCount[seat]},
                         {"slots", static_cast<qint64>(v.handSlots[seat])}};
        // A closed hand goes out as its count and slots alone; the card values leave the host only
        // when the hand is open in this view.
        if (v.handOpen[seat]) hand["cards"] = IntegerArray(v.hands[seat], 0);
        hands.append(hand);
    }
    o["hands"] = hands;
    return o;
}

QJsonObject Write(const EventMessage& m) {
    const Event& e = m.event;
    QJsonObject o = Start("event");
    o["event"] = QLatin1String(EventWord(e.kind));
    o["seat"] = e.seat;
    o["slot"] = e.slot;
    o["card"] = IsHidden(e.card) ? 0 : e.card;  // the wire has no mark of its own for it
    o["suit"] = e.suit;
    o["count"] = e.count;
    if (e.forced) o["forced"] = true;
    if (e.onEmptyPile) o["on_empty_pile"] = true;
    if (e.answersOrder) o["answers_order"] = true;
    if (e.automatic) o["automatic"] = true;
    // Lists that mean something for a single kind are sent with that kind only, and ReadEvent
    // leaves the defaults elsewhere.
    if (e.kind == Event::Kind::RoundScored) {
        o["points"] = IntegerArray(e.points, 1);
        o["letters"] = IntegerArray(e.letters, 1);
    }
    if (e.kind == Event::Kind::GameOver) {
        std::array<int, kSeats + 1> lost{};
        for (int s = 1; s <= kSeats; ++s)
            lost[s] = e.lost[s] ? 1 : 0;
        o["lost"] = IntegerArray(lost, 1);
    }
    return o;
}

QJsonObject Write(const HistoryMessage& m) {
    QJsonObject o = Start("history");
    o["from"] = m.from;
    QJsonArray rows;
    for (const ScoreRow& row : m.rows)
        rows.append(IntegerArray(row, 0));
    o["rows"] = rows;
    return o;
}

QJsonObject Write(const RefusedMessage& m) {
    QJsonObject o = Start("refused");
    o["reason"] = m.reason;
    o["text"] = m.text;
    return o;
}

QJsonObject Write(const ByeMessage& m) {
    QJsonObject o = Start("bye");
    o["reason"] = m.reason;
    return o;
}

}  // namespace

// No range check: the value must be one of the seven phases.
const char* PhaseWord(Phase phase) {
    return kPhaseWords[static_cast<size_t>(phase)];
}

// Catches characters such as the zero-width space U+200B and the right-to-left override U+202E,
// which do not show but can make two names look alike. It looks at single UTF-16 units.
bool HoldsFormatCharacter(const QString& text) {
    for (QChar c : text)
        if (c.category() == QChar::Other_Format) return true;
    return false;
}

const char* EventWord(Event::Kind kind) {
    return kEventWords[static_cast<size_t>(kind)];
}

// Accepts only what a guest may send; a host's message such as "view" ends as an unknown type.
ReadResult<GuestMessage> ReadGuestMessage(const QByteArray& frame) {
    Refusal fault;
    QString type;
    const std::optional<QJsonObject> object = Envelope(frame, fault, type);
    if (!object) return Refused<GuestMessage>(fault);
    Fields f(*object);
    if (type == QLatin1String("join")) return Finish<GuestMessage>(f, ReadJoin);
    if (type == QLatin1String("move")) return Finish<GuestMessage>(f, ReadMove);
    return Refused<GuestMessage>(UnknownType(type));
}

ReadResult<HostMessage> ReadHostMessage(const QByteArray& frame) {
    Refusal fault;
    QString type;
    const std::optional<QJsonObject> object = Envelope(frame, fault, type);
    if (!object) return Refused<HostMessage>(fault);
    Fields f(*object);
    if (type == QLatin1String("welcome")) return Finish<HostMessage>(f, ReadWelcome);
    if (type == QLatin1String("view")) return Finish<HostMessage>(f, ReadView);
    if (type == QLatin1String("event")) return Finish<HostMessage>(f, ReadEvent);
    if (type == QLatin1String("history")) return Finish<HostMessage>(f, ReadHistory);
    if (type == QLatin1String("refused"))
        return Finish<HostMessage>(f, [](Fields& g) {
            // Braces evaluate left to right, so a fault in `reason` is recorded before `text` is
            // read.
            return RefusedMessage{g.String("reason", 32), g.String("text", 200)};
        });
    if (type == QLatin1String("bye"))
        return Finish<HostMessage>(f, [](Fields& g) { return ByeMessage{g.String("reason", 32)}; });
    if (type == QLatin1String("seats"))
        return Finish<HostMessage>(f, [](Fields& g) { return SeatsMessage{ReadPlayers(g)}; });
    return Refused<HostMessage>(UnknownType(type));
}

// The overload is chosen at compile time for each alternative, so adding a message type to the
// variant without a Write for it does not build.
QByteArray Encode(const GuestMessage& message) {
    return Compact(std::visit([](const auto& m) { return Write(m); }, message));
}

QByteArray Encode(const HostMessage& message) {
    return Compact(std::visit([](const auto& m) { return Write(m); }, message));
}

}  // namespace lumo::net
