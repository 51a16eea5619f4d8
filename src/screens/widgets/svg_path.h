#pragma once

#include <QPainterPath>
#include <QStringView>

// The path data of an SVG `d` attribute (every command of SVG 1.1, absolute and relative,
// with implicit repeats) as a QPainterPath. Data that goes wrong part way gives the path up
// to the last whole command, as a browser draws it.
namespace SvgPath {
[[nodiscard]] QPainterPath parse(QStringView data);
} // namespace SvgPath
