#include "ui/card_decks.h"

#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QXmlStreamReader>
#include <algorithm>

#include "model/cards.h"
#include "resources/card_painting.h"

namespace lumo {

namespace {

std::optional<QByteArray> Gunzip(const QByteArray& packed) {
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    QByteArray text;
    char chunk[64 * 1024];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        text.append(chunk, static_cast<qsizetype>(sizeof chunk - stream.avail_out));
        if (text.size() > kMaxDeckSize) status = Z_MEM_ERROR;
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END) return std::nullopt;
    return text;
}

// The ids of the drawing's elements; nothing when the text is not well-formed XML.
std::optional<QSet<QString>> ElementIds(const QByteArray& text) {
    QSet<QString> ids;
    QXmlStreamReader reader(text);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) continue;
        const QStringView id = reader.attributes().value(QStringLiteral("id"));
        if (!id.isEmpty()) ids.insert(id.toString());
    }
    if (reader.hasError()) return std::nullopt;
    return ids;
}

std::optional<DeckNaming> NamingOf(const QSet<QString>& ids) {
    for (DeckNaming naming : {DeckNaming::SuitFirst, DeckNaming::ValueFirst}) {
        bool whole = true;
        for (int id = 1; id <= kCardCount && whole; ++id)
            whole = ids.contains(DeckElement(naming, id));
        if (whole) return naming;
    }
    return std::nullopt;
}

// "anglo_modern_4_color" reads "Anglo modern 4 color".
QString NameOfFile(const QString& path) {
    QString name = QFileInfo(path).completeBaseName();
    if (name.endsWith(QStringLiteral(".svg"))) name.chop(4);
    name.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    if (!name.isEmpty()) name[0] = name[0].toUpper();
    return name;
}

// A KDE deck's index.desktop: its SVG file and its name, the Russian one where there is one.
std::optional<std::pair<QString, QString>> ReadKdeIndex(const QString& folder) {
    QFile index(QDir(folder).filePath(QStringLiteral("index.desktop")));
    if (index.size() > 256 * 1024 || !index.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QString svg, name, russian;
    for (const QByteArray& raw : index.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("SVG")) svg = value;
        if (key == QLatin1String("Name")) name = value;
        if (key == QLatin1String("Name[ru]")) russian = value;
    }
    if (svg.isEmpty() || svg.contains(QLatin1Char('/'))) return std::nullopt;
    if (!russian.isEmpty()) name = russian;
    if (name.isEmpty()) name = NameOfFile(svg);
    return std::pair{QDir(folder).filePath(svg), name};
}

bool IsSvgFile(const QString& file) {
    return file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive) ||
           file.endsWith(QStringLiteral(".svgz"), Qt::CaseInsensitive);
}

}  // namespace

QStringList DeckFolders() {
    QStringList folders;
    const QStringList roots =
        QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& root : roots)
        for (const QString& under :
             {QStringLiteral("aisleriot/cards"), QStringLiteral("carddecks")})
            folders << QDir(root).filePath(under);
    folders.removeDuplicates();
    return folders;
}

QString DeckElement(DeckNaming naming, int id) {
    const QString suit = DeckSuit(CardSuit(id));
    const QString value = DeckRank(CardValue(id));
    return naming == DeckNaming::SuitFirst ? suit + '_' + value : value + '_' + suit;
}

std::optional<QByteArray> ReadSvgText(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() > kMaxDeckSize || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxDeckSize + 1);
    if (bytes.size() > kMaxDeckSize) return std::nullopt;
    if (bytes.startsWith("\x1f\x8b")) return Gunzip(bytes);
    return bytes;
}

std::optional<CardDeck> ReadDeck(const QString& path, const QString& name) {
    const std::optional<QByteArray> text = ReadSvgText(path);
    if (!text) return std::nullopt;
    const std::optional<QSet<QString>> ids = ElementIds(*text);
    if (!ids) return std::nullopt;
    const std::optional<DeckNaming> naming = NamingOf(*ids);
    if (!naming) return std::nullopt;
    return CardDeck{name, path, *naming};
}

std::vector<CardDeck> FindDecks(const QStringList& folders) {
    std::vector<CardDeck> decks;
    QSet<QString> seen;
    auto take = [&](const QString& path, const QString& name) {
        const QString real = QFileInfo(path).canonicalFilePath();
        if (real.isEmpty() || seen.contains(real)) return;
        seen.insert(real);
        if (std::optional<CardDeck> deck = ReadDeck(path, name)) decks.push_back(*deck);
    };
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            if (!IsSvgFile(file) ||
                QFileInfo(file).completeBaseName().startsWith(kEmbeddedDeckName))
                continue;
            take(dir.filePath(file), NameOfFile(file));
        }
        for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
            if (const auto index = ReadKdeIndex(dir.filePath(sub)))
                take(index->first, index->second + QStringLiteral(" (KDE)"));
    }
    std::sort(decks.begin(), decks.end(), [](const CardDeck& a, const CardDeck& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return decks;
}

DeckPainter::DeckPainter() = default;
DeckPainter::~DeckPainter() = default;

bool DeckPainter::Open(const QString& path) {
    renderer_.reset();
    path_ = path;
    const std::optional<QByteArray> text = ReadSvgText(path);
    if (!text) return false;
    auto renderer = std::make_unique<QSvgRenderer>(*text);
    if (!renderer->isValid()) return false;
    bool found = false;
    for (DeckNaming naming : {DeckNaming::SuitFirst, DeckNaming::ValueFirst}) {
        bool whole = true;
        for (int id = 1; id <= kCardCount && whole; ++id)
            whole = renderer->elementExists(DeckElement(naming, id));
        if (whole) {
            naming_ = naming;
            found = true;
            break;
        }
    }
    if (!found) return false;
    renderer_ = std::move(renderer);
    return true;
}

QImage DeckPainter::Paint(int id, QSize pixels) {
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!renderer_) return image;
    const QString element = DeckElement(naming_, id);
    const QRectF bounds =
        renderer_->transformForElement(element).mapRect(renderer_->boundsOnElement(element));
    if (bounds.isEmpty()) return image;
    // The card keeps its own proportions, as high as the game's cards and centred on them.
    const QRectF body = CardBody(image.size());
    double height = body.height();
    double width = height * bounds.width() / bounds.height();
    if (width > image.width()) {
        width = image.width();
        height = width * bounds.height() / bounds.width();
    }
    const QRectF place(body.center().x() - width / 2, body.center().y() - height / 2, width,
                       height);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    renderer_->render(&painter, element, place);
    return image;
}

}  // namespace lumo
