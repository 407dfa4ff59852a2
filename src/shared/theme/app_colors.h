#pragma once

#include <QColor>

// The colours that carry a meaning on every screen, and the theme's neutrals.
namespace AppColors {

inline const QColor red{0xEF, 0x44, 0x44};
inline const QColor green{0x10, 0xB9, 0x81};
inline const QColor amber{0xF5, 0x9E, 0x0B};
inline const QColor orange{0xF9, 0x73, 0x16};
inline const QColor sky{0x0E, 0xA5, 0xE9};
inline const QColor violet{0x8B, 0x5C, 0xF6};
inline const QColor pink{0xEC, 0x48, 0x99};
inline const QColor teal{0x14, 0xB8, 0xA6};
inline const QColor indigo{0x4F, 0x46, 0xE5};
inline const QColor slate{0x64, 0x74, 0x8B};
inline const QColor ink{0x0F, 0x17, 0x2A};

inline const QColor page{0xF5, 0xF7, 0xFB};
inline const QColor surface{0xFF, 0xFF, 0xFF};
inline const QColor border{0xE2, 0xE8, 0xF0};
inline const QColor band{0xF8, 0xFA, 0xFC};
inline const QColor indigoTint{0xEE, 0xF0, 0xFF};

// The colour at the given opacity (0..1), for tinted boxes and badges.
inline QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace AppColors
