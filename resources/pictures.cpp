#include "resources/pictures.h"

#include <QDir>
#include <QFile>
#include <QResource>
#include <QSvgRenderer>
#include <QtGlobal>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "model/cards.h"
#include "resources/card_painting.h"
#include "resources/picture_names.h"

// The pictures are compiled into a static library, so nothing would pull their registration into
// the executable unless someone calls it by name.
static void RegisterPictureResources() {
    Q_INIT_RESOURCE(lumo_pictures);
    Q_INIT_RESOURCE(lumo_drawings);
}

namespace lumo {
namespace {

// The embedded faces are read only when the cards are drawn at a new size, a few megabytes of
// recordings that need not stay in memory between: the pages that lie wholly within `bytes` are
// handed back to the system, which reads them again from the executable when next they are used.
void LetGoOf(QByteArrayView bytes) {
#ifdef __linux__
    static const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
    const uintptr_t first = (begin + page - 1) & ~(page - 1);
    const uintptr_t end = (begin + static_cast<uintptr_t>(bytes.size())) & ~(page - 1);
    if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
#else
    (void)bytes;
#endif
}

void EnsureRegistered() {
    static const bool registered = (RegisterPictureResources(), true);
    (void)registered;
}

const BackDrawing* BackDrawingOf(const QString& name, bool* dimmed) {
    for (const BackDrawing& back : kBackDrawings) {
        const QString base = QString::fromLatin1(back.name);
        if (name == base || name == base + '2') {
            if (dimmed != nullptr) *dimmed = name != base;
            return &back;
        }
    }
    return nullptr;
}

// The deck's element for a face's picture name, or "" when the name is no face.
QString FaceElement(const QString& name) {
    static const std::map<QString, QString> elements = [] {
        std::map<QString, QString> map;
        for (int id = 1; id <= kCardCount; ++id)
            map.emplace(QString::fromStdString(CardPictureName(id)), DeckElementOfCard(id));
        return map;
    }();
    const auto it = elements.find(name);
    return it == elements.end() ? QString() : it->second;
}

[[noreturn]] void NoSuchPicture(const QString& name) {
    qFatal("No picture named \"%s\" among the embedded pictures", qUtf8Printable(name));
}

// Names are capitals and digits; anything else (a suffix, a path) must not reach a file by chance.
bool IsPictureName(const QString& name) {
    if (name.isEmpty()) return false;
    for (QChar c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

QString PathOf(const QString& name, bool doubled) {
    return QStringLiteral(":/pictures/") + name +
           (doubled ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

}  // namespace

const QPixmap& Pictures::Get(const QString& name, qreal devicePixelRatio) {
    const bool doubled = devicePixelRatio > 1.0;
    const QString key = doubled ? name + QStringLiteral("@2x") : name;
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    EnsureRegistered();
    QPixmap pixmap;
    if (!IsPictureName(name) || !pixmap.load(PathOf(name, doubled), "PNG")) NoSuchPicture(name);
    pixmap.setDevicePixelRatio(doubled ? 2.0 : 1.0);
    return cache_.emplace(key, std::move(pixmap)).first->second;
}

bool Pictures::Exists(const QString& name) {
    EnsureRegistered();
    return IsPictureName(name) && QFile::exists(PathOf(name, false));
}

QStringList Pictures::Names() {
    EnsureRegistered();
    QStringList names;
    const QStringList files =
        QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("*.png")}, QDir::Files);
    for (const QString& file : files) {
        if (file.endsWith(QStringLiteral("@2x.png"))) continue;
        names << file.chopped(4);
    }
    names.sort();
    return names;
}

PictureRenderer::PictureRenderer() {
    EnsureRegistered();
}

PictureRenderer::~PictureRenderer() = default;

bool PictureRenderer::IsCardSized(const QString& name) {
    return name == QStringLiteral("EMPTY") || !FaceElement(name).isEmpty() ||
           BackDrawingOf(name, nullptr) != nullptr;
}

// A face is drawn straight from its embedded bytes, which are in the executable already.
QImage PictureRenderer::PaintDeckCard(const QString& element, QSize pixels) {
    const QResource resource(QStringLiteral(":/deck/") + element);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        NoSuchPicture(element);
    const QByteArrayView bytes(reinterpret_cast<const char*>(resource.data()), resource.size());
    std::optional<QImage> face = PaintFace(bytes, pixels);
    LetGoOf(bytes);
    if (!face) qFatal("The embedded card \"%s\" cannot be read", qUtf8Printable(element));
    return std::move(*face);
}

QSvgRenderer& PictureRenderer::Back(const QString& file) {
    auto& art = backs_[file];
    if (!art) {
        art = std::make_unique<QSvgRenderer>(QStringLiteral(":/drawings/") + file);
        if (!art->isValid()) qFatal("The embedded drawing %s cannot be read", qUtf8Printable(file));
    }
    return *art;
}

QImage PictureRenderer::Render(const QString& name, QSize pixels) {
    pixels = pixels.expandedTo(QSize(1, 1));
    // At the two sizes the build drew the card-sized pictures, with the same painting as below,
    // they are ready: a table of the design size starts without drawing a card.
    if ((pixels == kCardPictureSize || pixels == kCardPictureSize * 2) && IsCardSized(name)) {
        QImage prepared;
        if (prepared.load(PathOf(name, pixels != kCardPictureSize), "PNG"))
            return prepared.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    if (name == QStringLiteral("EMPTY")) return PaintBlankCard(pixels);
    if (const QString element = FaceElement(name); !element.isEmpty())
        return PaintDeckCard(element, pixels);
    bool dimmed = false;
    if (const BackDrawing* back = BackDrawingOf(name, &dimmed)) {
        // A back and its dimmed one are asked for together; the second is made from the first.
        const QString file = QString::fromLatin1(back->file);
        if (lastBack_.file != file || lastBack_.image.size() != pixels)
            lastBack_ = {file, PaintBack(Back(file), pixels)};
        return dimmed ? Dimmed(lastBack_.image) : lastBack_.image;
    }
    auto it = masters_.find(name);
    if (it == masters_.end()) {
        QImage master;
        if (!IsPictureName(name) ||
            !master.load(QStringLiteral(":/masters/") + name + QStringLiteral(".png"), "PNG"))
            NoSuchPicture(name);
        it = masters_.emplace(name, master.convertToFormat(QImage::Format_ARGB32_Premultiplied))
                 .first;
    }
    return it->second.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QIcon ProgramIcon() {
    EnsureRegistered();
    QIcon icon;
    for (int size : kIconSizes)
        icon.addFile(QStringLiteral(":/icons/lumo_%1.png").arg(size), QSize(size, size));
    return icon;
}

}  // namespace lumo
