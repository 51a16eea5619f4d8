#include "screens/widgets/svg_path.h"

#include <QPointF>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Reads numbers and flags off the data, skipping the spaces and commas between them.
class Scanner
{
public:
    explicit Scanner(QStringView data)
        : m_data(data)
    {
    }

    void skipSeparators()
    {
        while (m_at < m_data.size() && (m_data[m_at].isSpace() || m_data[m_at] == u','))
            ++m_at;
    }

    [[nodiscard]] bool atEnd()
    {
        skipSeparators();
        return m_at >= m_data.size();
    }

    // The command letter here, if there is one (consumed).
    [[nodiscard]] std::optional<QChar> command()
    {
        skipSeparators();
        if (m_at < m_data.size() && m_data[m_at].isLetter())
            return m_data[m_at++];
        return std::nullopt;
    }

    // Whether a number (or a flag) comes next.
    [[nodiscard]] bool numberAhead()
    {
        skipSeparators();
        if (m_at >= m_data.size())
            return false;
        const QChar c = m_data[m_at];
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    [[nodiscard]] std::optional<double> number()
    {
        skipSeparators();
        qsizetype end = m_at;
        const auto digits = [&] {
            const qsizetype start = end;
            while (end < m_data.size() && m_data[end].isDigit())
                ++end;
            return end > start;
        };
        if (end < m_data.size() && (m_data[end] == u'-' || m_data[end] == u'+'))
            ++end;
        bool any = digits();
        if (end < m_data.size() && m_data[end] == u'.') {
            ++end;
            any = digits() || any;
        }
        if (!any)
            return std::nullopt;
        if (end < m_data.size() && (m_data[end] == u'e' || m_data[end] == u'E')) {
            qsizetype exponent = end + 1;
            if (exponent < m_data.size() && (m_data[exponent] == u'-' || m_data[exponent] == u'+'))
                ++exponent;
            if (exponent < m_data.size() && m_data[exponent].isDigit()) {
                end = exponent;
                digits();
            }
        }
        bool ok = false;
        const double value = m_data.sliced(m_at, end - m_at).toDouble(&ok);
        if (!ok || !std::isfinite(value))
            return std::nullopt;
        m_at = end;
        return value;
    }

    // An arc's flag: one "0" or "1", which needs no separator after it.
    [[nodiscard]] std::optional<bool> flag()
    {
        skipSeparators();
        if (m_at < m_data.size() && (m_data[m_at] == u'0' || m_data[m_at] == u'1'))
            return m_data[m_at++] == u'1';
        return std::nullopt;
    }

private:
    QStringView m_data;
    qsizetype m_at = 0;
};

double angleBetween(double ux, double uy, double vx, double vy)
{
    return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
}

// An elliptical arc from `from` to `to` as cubic curves of at most a quarter turn each,
// through its centre form.
void arcTo(QPainterPath &path, QPointF from, double rx, double ry, double rotationDegrees, bool largeArc, bool sweep,
           QPointF to)
{
    if (from == to)
        return;
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (rx == 0 || ry == 0) {
        path.lineTo(to);
        return;
    }
    const double phi = rotationDegrees * std::numbers::pi / 180;
    const double cosPhi = std::cos(phi);
    const double sinPhi = std::sin(phi);
    const double dx = (from.x() - to.x()) / 2;
    const double dy = (from.y() - to.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    // Radii too small to reach are scaled up until they just do.
    const double reach = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (reach > 1) {
        rx *= std::sqrt(reach);
        ry *= std::sqrt(reach);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coefficient = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    if (largeArc == sweep)
        coefficient = -coefficient;
    const double cx1 = coefficient * rx * y1 / ry;
    const double cy1 = -coefficient * ry * x1 / rx;
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (from.x() + to.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (from.y() + to.y()) / 2;

    const double start = angleBetween(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double extent = angleBetween((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    if (!sweep && extent > 0)
        extent -= 2 * std::numbers::pi;
    else if (sweep && extent < 0)
        extent += 2 * std::numbers::pi;

    const int segments = std::max(1, int(std::ceil(std::abs(extent) / (std::numbers::pi / 2) - 1e-9)));
    const double step = extent / segments;
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    const auto onEllipse = [&](double x, double y) {
        return QPointF(cx + cosPhi * rx * x - sinPhi * ry * y, cy + sinPhi * rx * x + cosPhi * ry * y);
    };
    for (int i = 0; i < segments; ++i) {
        const double a1 = start + i * step;
        const double a2 = a1 + step;
        const double c1 = std::cos(a1);
        const double s1 = std::sin(a1);
        const double c2 = std::cos(a2);
        const double s2 = std::sin(a2);
        const QPointF end = i == segments - 1 ? to : onEllipse(c2, s2);
        path.cubicTo(onEllipse(c1 - handle * s1, s1 + handle * c1), onEllipse(c2 + handle * s2, s2 - handle * c2), end);
    }
}

} // namespace

QPainterPath SvgPath::parse(QStringView data)
{
    QPainterPath path;
    Scanner scanner(data);
    QPointF current;
    QPointF subpathStart;
    // The second control point of the last cubic, or the control point of the last
    // quadratic, for the smooth forms that mirror it.
    QPointF lastCubicControl;
    QPointF lastQuadControl;
    QChar previous;
    QChar command;
    bool started = false;

    while (!scanner.atEnd()) {
        if (const auto letter = scanner.command()) {
            command = *letter;
        } else if (command.isNull() || command == u'z' || command == u'Z') {
            // Numbers with no command to repeat.
            break;
        } else if (command == u'M') {
            command = u'L'; // coordinates after a move are lines
        } else if (command == u'm') {
            command = u'l';
        }
        const bool relative = command.isLower();
        const QPointF origin = relative ? current : QPointF();
        const QChar kind = command.toUpper();
        // A path must begin with a move.
        if (!started && kind != u'M')
            break;

        const auto point = [&]() -> std::optional<QPointF> {
            const auto x = scanner.number();
            const auto y = x ? scanner.number() : std::nullopt;
            if (!x || !y)
                return std::nullopt;
            return origin + QPointF(*x, *y);
        };

        bool ok = true;
        if (kind == u'M') {
            if (const auto to = point()) {
                path.moveTo(*to);
                current = subpathStart = *to;
                started = true;
            } else {
                ok = false;
            }
        } else if (kind == u'L') {
            if (const auto to = point()) {
                path.lineTo(*to);
                current = *to;
            } else {
                ok = false;
            }
        } else if (kind == u'H' || kind == u'V') {
            if (const auto value = scanner.number()) {
                current = kind == u'H' ? QPointF(*value + origin.x(), current.y()) : QPointF(current.x(), *value + origin.y());
                path.lineTo(current);
            } else {
                ok = false;
            }
        } else if (kind == u'C' || kind == u'S') {
            std::optional<QPointF> c1;
            if (kind == u'C') {
                c1 = point();
            } else {
                const QChar before = previous.toUpper();
                c1 = before == u'C' || before == u'S' ? 2 * current - lastCubicControl : current;
            }
            const auto c2 = c1 ? point() : std::nullopt;
            const auto to = c2 ? point() : std::nullopt;
            if (to) {
                path.cubicTo(*c1, *c2, *to);
                lastCubicControl = *c2;
                current = *to;
            } else {
                ok = false;
            }
        } else if (kind == u'Q' || kind == u'T') {
            std::optional<QPointF> control;
            if (kind == u'Q') {
                control = point();
            } else {
                const QChar before = previous.toUpper();
                control = before == u'Q' || before == u'T' ? 2 * current - lastQuadControl : current;
            }
            const auto to = control ? point() : std::nullopt;
            if (to) {
                path.quadTo(*control, *to);
                lastQuadControl = *control;
                current = *to;
            } else {
                ok = false;
            }
        } else if (kind == u'A') {
            const auto rx = scanner.number();
            const auto ry = rx ? scanner.number() : std::nullopt;
            const auto rotation = ry ? scanner.number() : std::nullopt;
            const auto largeArc = rotation ? scanner.flag() : std::nullopt;
            const auto sweep = largeArc ? scanner.flag() : std::nullopt;
            const auto to = sweep ? point() : std::nullopt;
            if (to) {
                arcTo(path, current, *rx, *ry, *rotation, *largeArc, *sweep, *to);
                current = *to;
            } else {
                ok = false;
            }
        } else if (kind == u'Z') {
            path.closeSubpath();
            current = subpathStart;
        } else {
            ok = false;
        }
        if (!ok)
            break;
        previous = command;
    }
    return path;
}
