// SPDX-License-Identifier: GPL-3.0-or-later
// Saving and restoring the persisted gadgets by their persistence IDs.
#include "app/settings_files/state_store.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <string>
#include <variant>

#include "app/texts/app_identity.h"
#include "app/widgets/field_bytes.h"
#include "app/widgets/key_filter.h"
#include "app/windows/main_window.h"
#include "pixels/decode_limits.h"

namespace {

using Gadget =
    std::variant<QLineEdit *, PathField *, QComboBox *, RadioGroup *, QCheckBox *, ColorAdjuster *>;

// The pixel cap of every decode, in megapixels: a value of the store with no
// gadget (edited in the INI file), 0 for no cap but the formats' own.
const QString kMaxMegapixelsKey = QStringLiteral("26");
constexpr uint64_t kPixelsPerMegapixel = 1'000'000;

// Persistence ID to gadget. 12 is not used.
std::vector<std::pair<int, Gadget>> persisted_gadgets(const MainWindow &w) {
    return {
        {1, w.OB_SRCDIR},
        {2, w.OB_DSTDIR},
        {3, w.OB_FILENAME},
        {4, w.OB_PREVIEWDIR},
        {5, w.OB_PICTUREDIR},
        {6, w.OB_PREVIEWWIDTH},
        {7, w.OB_PREVIEWHEIGHT},
        {8, w.OB_WIDTH},
        {9, w.OB_HEIGHT},
        {10, w.OB_COLUMNS},
        {11, w.OB_PICTURES},
        {13, w.OB_Scale_Mode},
        {14, w.OB_ASPECTP},
        {15, w.OB_ASPECTS},
        {16, w.OB_RGB},
        {17, w.OB_TRGB},
        {18, w.OB_LRGB},
        {19, w.OB_VLRGB},
        {20, w.OB_SCALEPRV},
        {21, w.OB_COMMENTS_PAGE},
        {22, w.OB_COMMENTS_SUBPAGE},
        {23, w.OB_InternalPicshow},
        {24, w.OB_ColumnsOnPage},
        {25, w.OB_FASTTHUMBS},  // ours: a preference, not part of project files
        // Ours too (26 and 27 are values without a gadget, below).
        {28, w.OB_PAGESTYLE},
        {29, w.OB_MODERNTHUMB},
        {30, w.OB_MODERNPICTURE},
        {31, w.OB_QUALITY},
        {32, w.OB_SUBFOLDERS},
        {33, w.OB_SORT},
        {34, w.OB_UPDATE},
        {35, w.OB_FOLLOWLINKS},
    };
}

// A field's bytes as the store keeps them: a string where they are UTF-8
// (readable in the file), else the bytes themselves, which QSettings
// writes escaped and reads back whole.
QVariant stored_text(const std::string &bytes) {
    if (is_utf8(bytes)) {
        return QString::fromStdString(bytes);
    }
    return QByteArray::fromStdString(bytes);
}

// The bytes a stored text value names; nullopt for a value that is no text.
std::optional<std::string> text_bytes(const QVariant &value) {
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray().toStdString();
    }
    if (value.typeId() == QMetaType::QString) {
        return value.toString().toStdString();
    }
    return std::nullopt;
}

// A stored text as `field` could hold it: up to its first line feed or
// zero byte (a field holds one line), and up to the first character its
// keys refuse. Cut to its length when set. nullopt for a value that is
// no text or keeps nothing of a text that was not empty.
std::optional<std::string> acceptable_text(const QLineEdit *field, const QVariant &value) {
    std::optional<std::string> bytes = text_bytes(value);
    if (!bytes || bytes->empty()) {
        return bytes;
    }
    std::string kept = bytes->substr(0, bytes->find_first_of(std::string("\n\0", 2)));
    if (const auto *keys = qobject_cast<const AcceptedCharacters *>(field->validator())) {
        const auto refused = std::find_if(kept.begin(), kept.end(), [keys](char byte) {
            return !keys->accepts(QChar::fromLatin1(byte));
        });
        kept.erase(refused, kept.end());
    }
    if (kept.empty()) {
        return std::nullopt;
    }
    return kept;
}

// A stored index clamped to the `count` labels of its gadget; nullopt for
// a value that is no number.
std::optional<int> clamped_index(const QVariant &value, int count) {
    bool ok = false;
    const qlonglong index = value.toLongLong(&ok);
    if (!ok || count < 1) {
        return std::nullopt;
    }
    return static_cast<int>(std::clamp<qlonglong>(index, 0, count - 1));
}

QVariant value_of(const Gadget &gadget) {
    struct Reader {
        QVariant operator()(QLineEdit *g) const { return stored_text(field_bytes(g)); }
        QVariant operator()(PathField *g) const { return stored_text(g->bytes()); }
        QVariant operator()(QComboBox *g) const { return g->currentIndex(); }
        QVariant operator()(RadioGroup *g) const { return g->active(); }
        QVariant operator()(QCheckBox *g) const { return g->isChecked(); }
        QVariant operator()(ColorAdjuster *g) const {
            const auto hex = [](uint32_t v) {
                return QStringLiteral("%1").arg(v, 8, 16, QChar('0'));
            };
            return QStringList{hex(g->red()), hex(g->green()), hex(g->blue())};
        }
    };
    return std::visit(Reader{}, gadget);
}

void restore_value(const Gadget &gadget, const QVariant &value) {
    struct Writer {
        const QVariant &value;
        void operator()(QLineEdit *g) const {
            if (const auto bytes = acceptable_text(g, value)) {
                set_field_bytes(g, *bytes);
            }
        }
        void operator()(PathField *g) const {
            if (const auto bytes = acceptable_text(g->lineEdit(), value)) {
                g->setBytes(*bytes);
            }
        }
        void operator()(QComboBox *g) const {
            if (const auto index = clamped_index(value, g->count())) {
                g->setCurrentIndex(*index);
            }
        }
        void operator()(RadioGroup *g) const {
            if (const auto index = clamped_index(value, g->count())) {
                g->setActive(*index);
            }
        }
        void operator()(QCheckBox *g) const { g->setChecked(value.toBool()); }
        void operator()(ColorAdjuster *g) const {
            const QStringList parts = value.toStringList();
            if (parts.size() != 3) {
                return;
            }
            uint32_t components[3];
            for (int i = 0; i < 3; ++i) {
                bool ok = false;
                components[i] = parts[i].toUInt(&ok, 16);
                if (!ok) {
                    return;
                }
            }
            g->setColor({components[0], components[1], components[2]});
        }
    };
    std::visit(Writer{value}, gadget);
}

}  // namespace

std::unique_ptr<QSettings> open_state_store() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                       QLatin1String(kAppBaseName), QLatin1String(kAppBaseName));
}

void save_gadget_state(const MainWindow &window, QSettings &store) {
    for (const auto &[id, gadget] : persisted_gadgets(window)) {
        store.setValue(QString::number(id), value_of(gadget));
    }
    store.setValue(kMaxMegapixelsKey,
                   QVariant::fromValue<qulonglong>(decode_pixel_limit() / kPixelsPerMegapixel));
    store.sync();
}

void restore_gadget_state(MainWindow &window, QSettings &store) {
    for (const auto &[id, gadget] : persisted_gadgets(window)) {
        const QString key = QString::number(id);
        if (store.contains(key)) {
            restore_value(gadget, store.value(key));
        }
    }
    if (store.contains(kMaxMegapixelsKey)) {
        bool ok = false;
        const qulonglong megapixels = store.value(kMaxMegapixelsKey).toULongLong(&ok);
        // Beyond this the formats' own size limit holds anyway.
        if (ok && megapixels <= 100'000) {
            set_decode_pixel_limit(megapixels * kPixelsPerMegapixel);
        }
    }
}

uint64_t stored_memory_budget(QSettings &store) {
    bool ok = false;
    const qulonglong megabytes =
        store.value(QLatin1String(kMemoryBudgetKey)).toString().trimmed().toULongLong(&ok);
    // At most nine digits, as on the command line.
    if (!ok || megabytes < 1 || megabytes > 999'999'999) {
        return 0;
    }
    return static_cast<uint64_t>(megabytes) << 20;
}
