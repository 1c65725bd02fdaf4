/*
 * Lays plain values into edit masks and takes them out again, position by position;
 * posicaoDigitavel decides in both directions which positions hold typed characters. The document
 * functions choose a mask by digits, length and creditor type, then pass the value to
 * aplicarMascara.
 */
#include "kit/Mascaras.h"

#include "core/CpfCnpj.h"

namespace tavrin {

bool posicaoDigitavel(QChar m)
{
    return m == u'9' || m == u'0' || m == u'A' || m == u'a' || m == u'N' || m == u'n' || m == u'X' || m == u'x' ||
           m == u'#' || m == u'L' || m == u'l' || m == u'C' || m == u'c';
}

QString textoSemLiterais(const QString& mascara, const QString& texto)
{
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        // Characters beyond the end of the mask count as typed and are kept.
        const bool digitavel = i < mascara.size() ? posicaoDigitavel(mascara[i]) : true;
        if (digitavel && texto[i] != u' ')
            r += texto[i];
    }
    return r;
}

namespace {

// The text has the mask's literals in their places (and only there).
bool jaMascarado(const QString& mascara, const QString& texto)
{
    if (texto.size() != mascara.size())
        return false;
    bool temLiteral = false;
    for (int i = 0; i < mascara.size(); ++i) {
        if (posicaoDigitavel(mascara[i]))
            continue;
        if (texto[i] != mascara[i])
            return false;
        temLiteral = true;
    }
    // A mask without literals answers false, since nothing in the text can show that it was
    // already laid out.
    return temLiteral;
}

} // namespace

QString aplicarMascara(const QString& mascara, const QString& valor)
{
    if (jaMascarado(mascara, valor))
        return valor;
    // `j` advances at typed positions alone: "123" in the CPF mask gives "123.   .   -  ".
    // Characters beyond the mask's positions are dropped.
    QString r;
    int j = 0;
    for (QChar m : mascara) {
        if (posicaoDigitavel(m))
            r += j < valor.size() ? valor[j++] : QChar(u' ');
        else
            r += m;
    }
    return r;
}

QString formatarDocumento(const QString& documento)
{
    const QString d = documento.trimmed();
    // One character that is no digit, such as the dot of a masked document, returns the text
    // untouched, surrounding blanks included.
    for (QChar c : d)
        if (!c.isDigit())
            return documento;
    if (d.size() == 11)
        return aplicarMascara(kMascaraCpf, d);
    // A person's CPF kept in a fourteen-character column, three zeros before
    // it ("00098765432100"): a CPF, unless the fourteen digits are a CNPJ.
    if (d.size() == 14 && d.startsWith(QLatin1String("000")) && ValidarCPF(d.mid(3)) && !ValidarCNPJ(d))
        return aplicarMascara(kMascaraCpf, d.mid(3));
    if (d.size() == 14)
        return aplicarMascara(kMascaraCnpj, d);
    return documento;
}

QString formatarDocumento(const QString& documento, const QString& tipoCredor)
{
    const QString d = documento.trimmed();
    const QString tipo = tipoCredor.trimmed();
    bool digitos = !d.isEmpty();
    for (QChar c : d)
        digitos = digitos && c.isDigit();
    // right(11) serves both lengths: it keeps eleven digits whole and cuts the three zeros off
    // fourteen.
    if (digitos && tipo == QLatin1String("1") && (d.size() == 11 || (d.size() == 14 && d.startsWith(u"000"))))
        return aplicarMascara(kMascaraCpf, d.right(11));
    if (digitos && tipo == QLatin1String("2") && d.size() == 14)
        return aplicarMascara(kMascaraCnpj, d);
    // A type that does not fit the length also ends here: type "2" with eleven digits gets the CPF
    // mask.
    return formatarDocumento(documento);
}

bool dataVazia(const QString& texto)
{
    // A single typed digit makes the date non-empty, even though it is incomplete.
    return textoSemLiterais(kMascaraData, texto).isEmpty();
}

bool caractereDeCodigo(QChar c)
{
    // Compares with the ASCII digits because QChar::isDigit also accepts the digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

QString semQuebraNemBarra(const QString& texto)
{
    QString r = texto;
    // The characters are removed, not replaced by a blank: "a|b" becomes "ab".
    r.remove(u'\n');
    r.remove(u'\r');
    r.remove(u'|');
    return r;
}

} // namespace tavrin
