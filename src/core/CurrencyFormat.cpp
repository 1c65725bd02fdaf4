#include "core/CurrencyFormat.h"

#include <QChar>
#include <QStringList>

namespace tavrin {

namespace {

struct NumberMask {
    QString prefix, suffix;
    int minIntDigits = 0;
    int minDecimals = 0; // '0' after the decimal point
    int maxDecimals = 0; // '0' and '#' after the decimal point
    bool grouping = false;
};

NumberMask parseMask(QStringView mask)
{
    // Only the first section of a "pos;neg;zero" mask is used.
    const qsizetype semi = mask.indexOf(u';');
    if (semi >= 0)
        mask = mask.left(semi);
    const qsizetype dot = mask.lastIndexOf(u'.');
    const qsizetype comma = mask.lastIndexOf(u',');
    // "#.##0,00" is the same mask written with Brazilian separators.
    const bool brazilian = comma >= 0 && dot >= 0 && comma > dot;
    const QChar decimalMark = brazilian ? u',' : u'.';
    const QChar groupMark = brazilian ? u'.' : u',';

    NumberMask m;
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'#' || c == u'0' || c == decimalMark || c == groupMark) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) {
        m.prefix = mask.toString();
        return m;
    }
    m.prefix = mask.left(first).toString();
    m.suffix = mask.mid(last + 1).toString();
    bool afterPoint = false;
    for (qsizetype i = first; i <= last; ++i) {
        const QChar c = mask[i];
        if (c == decimalMark) {
            afterPoint = true;
            continue;
        }
        if (c == groupMark) {
            if (!afterPoint)
                m.grouping = true;
            continue;
        }
        if (afterPoint) {
            if (c == u'0') {
                m.minDecimals = m.maxDecimals + 1;
                ++m.maxDecimals;
            } else if (c == u'#')
                ++m.maxDecimals;
        } else if (c == u'0') {
            ++m.minIntDigits;
        }
    }
    return m;
}

QString groupDigits(const QString& digits)
{
    QString out;
    const qsizetype n = digits.size();
    out.reserve(n + n / 3);
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += u'.';
        out += digits[i];
    }
    return out;
}

// Formats |value| given with `scale` decimals according to the mask.
QString applyMask(bool negative, std::uint64_t absValue, int scale, const NumberMask& m)
{
    std::uint64_t intPart = absValue / static_cast<std::uint64_t>(detail::kPow10[scale]);
    std::uint64_t frac = absValue % static_cast<std::uint64_t>(detail::kPow10[scale]);
    QString intDigits = QString::number(intPart);
    if (intPart == 0 && m.minIntDigits == 0)
        intDigits.clear();
    while (intDigits.size() < m.minIntDigits)
        intDigits.prepend(u'0');
    if (m.grouping)
        intDigits = groupDigits(intDigits);

    QString fracDigits;
    if (m.maxDecimals > 0) {
        fracDigits = scale > 0 ? QString::number(frac).rightJustified(scale, u'0') : QString();
        while (fracDigits.size() < m.maxDecimals)
            fracDigits += u'0';
        while (fracDigits.size() > m.minDecimals && fracDigits.endsWith(u'0'))
            fracDigits.chop(1);
    }
    QString out = m.prefix;
    if (negative && (absValue != 0))
        out += u'-';
    out += intDigits;
    if (!fracDigits.isEmpty()) {
        out += u',';
        out += fracDigits;
    }
    out += m.suffix;
    return out;
}

} // namespace

QString Currency::format() const
{
    return format(u"#,##0.00");
}

QString Currency::format(QStringView mask) const
{
    const NumberMask m = parseMask(mask);
    const int d = m.maxDecimals;
    std::int64_t scaled;
    int scale;
    if (d <= kDecimals) {
        scaled = toScaled(d);
        scale = d;
    } else {
        scaled = v_;
        scale = kDecimals;
    }
    const bool neg = scaled < 0;
    const std::uint64_t absV =
        neg ? static_cast<std::uint64_t>(-(scaled + 1)) + 1u : static_cast<std::uint64_t>(scaled);
    return applyMask(neg, absV, scale, m);
}

QString Currency::toPlainString(int decimals) const
{
    const std::int64_t s = toScaled(decimals);
    const bool neg = s < 0;
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-(s + 1)) + 1u : static_cast<std::uint64_t>(s);
    QString out = neg ? QStringLiteral("-") : QString();
    out += QString::number(a / static_cast<std::uint64_t>(detail::kPow10[decimals]));
    if (decimals > 0)
        out += u'.' +
               QString::number(a % static_cast<std::uint64_t>(detail::kPow10[decimals])).rightJustified(decimals, u'0');
    return out;
}

std::optional<Currency> Currency::parse(QStringView text)
{
    QString t = text.trimmed().toString();
    if (t.startsWith(u"R$"))
        t = t.mid(2).trimmed();
    bool neg = false;
    if (t.startsWith(u'-')) {
        neg = true;
        t = t.mid(1).trimmed();
    } else if (t.startsWith(u'(') && t.endsWith(u')')) {
        neg = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;

    qsizetype decimalPos = t.lastIndexOf(u',');
    if (decimalPos < 0) {
        // "1234.56": a lone dot followed by one or two digits is a decimal point.
        const qsizetype dot = t.indexOf(u'.');
        if (dot >= 0 && dot == t.lastIndexOf(u'.') && t.size() - dot - 1 <= 2 && t.size() - dot - 1 >= 1)
            decimalPos = dot;
    }
    QString intPart = decimalPos >= 0 ? t.left(decimalPos) : t;
    const QString fracPart = decimalPos >= 0 ? t.mid(decimalPos + 1) : QString();
    if (decimalPos >= 0 && intPart.contains(u','))
        return std::nullopt;
    // Thousands dots must separate groups of three digits.
    if (intPart.contains(u'.')) {
        const auto groups = intPart.split(u'.');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const auto& g = groups[i];
            if (g.isEmpty() || (i > 0 && g.size() != 3) || g.size() > 3)
                return std::nullopt;
        }
        intPart.remove(u'.');
    }
    if (intPart.isEmpty() && fracPart.isEmpty())
        return std::nullopt;
    if (fracPart.size() > kDecimals)
        return std::nullopt;
    for (QChar c : intPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    for (QChar c : fracPart)
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    if (intPart.size() > 14)
        return std::nullopt;
    std::int64_t units = intPart.isEmpty() ? 0 : intPart.toLongLong();
    std::int64_t frac = fracPart.isEmpty() ? 0 : QString(fracPart).leftJustified(kDecimals, u'0').toLongLong();
    std::int64_t v = units * kScale + frac;
    return Currency(neg ? -v : v);
}

QString formatInteger(std::int64_t value, QStringView mask)
{
    const NumberMask m = parseMask(mask);
    const bool neg = value < 0;
    const std::uint64_t a = neg ? static_cast<std::uint64_t>(-(value + 1)) + 1u : static_cast<std::uint64_t>(value);
    return applyMask(neg, a, 0, m);
}

} // namespace tavrin
