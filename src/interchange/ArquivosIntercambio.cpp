/*
 * Writes delimited exchange files as one set, reads their lines back, and tells whether a written
 * file still matches what was recorded about it. A table's fields become a layout once, and each
 * row's values pass through that layout to a record whose bytes are counted and hashed as they
 * reach a temporary file. Closing the set turns those counts and digests into an optional record
 * file, and only then are final names given. The checking side parses that record and compares a
 * file's bytes with its entry, looking for a specific explanation when they differ. Failures are
 * thrown as exceptions, while a mismatch comes back as a message.
 */
#include "interchange/ArquivosIntercambio.h"

#include "core/ArquivoTexto.h"
#include "core/ArquivosDados.h"
#include "core/Currency.h"
#include "core/Interaction.h"
#include "core/DelimitedLayout.h"
#include "core/Windows1252.h"

#include <algorithm>
#include <utility>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

using T = TipoCampoIntercambio;

// Every field followed by "|"; a line break inside a text (CR LF, or a lone
// CR or LF) and a "|" become one blank, so a value never shifts the fields
// after it; amounts "#0.00" with a comma, halves away from zero.
constexpr FormatoDelimitado kFormatoIntercambio{.separadorAposCada = true,
                                                .quebras = FormatoDelimitado::Quebra::BrancoPorQuebra};

// Must stay in step with valorDoCampo: the kind chosen here has to suit the value made there. An
// amount with nuloVazio leaves the switch and ends as Kind::Text, because valorDoCampo hands it
// over as a string already formatted.
CampoDelimitado campoDelimitado(const CampoIntercambio& c)
{
    switch (c.tipo) {
    case T::Inteiro:
        return {QString::fromLatin1(c.nome), Kind::Number, column(QString::fromLatin1(c.nome)), {}, c.digitos};
    case T::Data:
        return {QString::fromLatin1(c.nome), Kind::Date, column(QString::fromLatin1(c.nome)), u"dd/MM/yyyy"_s};
    case T::Valor:
        // An amount that may be empty is written as the text valorDoCampo makes.
        if (c.nuloVazio)
            break;
        return {QString::fromLatin1(c.nome), Kind::Money, column(QString::fromLatin1(c.nome)), u","_s};
    case T::Texto:
        break;
    }
    return {QString::fromLatin1(c.nome), Kind::Text, column(QString::fromLatin1(c.nome))};
}

// The value as its field's kind reads it, whatever the column's type.
ValorFixo valorDoCampo(const db::Value& valor, const CampoIntercambio& campo)
{
    if (campo.tipo == T::Texto)
        return valor.asString();
    // The temporary field carries just the name and the kind, so nuloVazio is back at its default
    // and the nested call takes the plain money path instead of coming back here. A null becomes
    // an empty string, which keeps it distinct from a zero amount.
    if (campo.tipo == T::Valor && campo.nuloVazio)
        return valor.isNull() ? QString() : formatarCampoIntercambio(valor, {campo.nome, T::Valor});
    // Tested after the two cases above, which deal with null in their own way; the typed reads
    // below never see a null.
    if (valor.isNull())
        return {};
    switch (campo.tipo) {
    case T::Inteiro:
        return valor.asInteger();
    case T::Data:
        return valor.asDate();
    case T::Valor:
        return valor.asCurrency();
    case T::Texto:
        break;
    }
    return {};
}

// Both record writers call this first, because their callbacks index valores and campos with the
// same i and without a bounds check.
void conferirQuantidade(const TabelaIntercambio& tabela, const std::vector<db::Value>& valores)
{
    if (valores.size() != tabela.campos.size())
        throw std::invalid_argument("registro " + tabela.nome.toStdString() + " com número de campos errado");
}

} // namespace

// The layout is named from the member nome, not from nome_, which has already been moved from. Its
// fields are added in the order of campos, so index i means the same field in both; changing
// campos afterwards without the layout would break the writers.
TabelaIntercambio::TabelaIntercambio(QString nome_, std::vector<CampoIntercambio> campos_)
    : nome(std::move(nome_)), campos(std::move(campos_)), layout{nome, kFormatoIntercambio, {}}
{
    for (const CampoIntercambio& c : campos)
        layout.campos.push_back(campoDelimitado(c));
}

QString nomeArquivoIntercambio(const QString& unidadeGestora, QStringView tabela, const QString& competencia)
{
    return unidadeGestora + tabela.toString() + competencia + u".txt"_s;
}

QString linhaArquivoIntercambio(const QString& pasta, const QString& unidadeGestora, const QString& tabela,
                                const QString& competencia, const QString& sufixo)
{
    return u"O arquivo "_s +
           QDir::toNativeSeparators(QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, tabela, competencia))) +
           sufixo;
}

QString formatarCampoIntercambio(const db::Value& valor, const CampoIntercambio& campo)
{
    // A layout with no fields, there just to supply the format, so that a single value is written
    // by the same rules as a whole record.
    static const DelimitedLayout kCampoAvulso{u"INTERCAMBIO"_s, kFormatoIntercambio, {}};
    return formatarCampoDelimitado(kCampoAvulso, campoDelimitado(campo), valorDoCampo(valor, campo));
}

QString linhaIntercambio(const TabelaIntercambio& tabela, const std::vector<db::Value>& valores)
{
    conferirQuantidade(tabela, valores);
    return montarRegistroDelimitado(tabela.layout, [&](std::size_t i, const CampoDelimitado&) {
        return valorDoCampo(valores[i], tabela.campos[i]);
    });
}

void acrescentarLinhaIntercambio(std::string& destino, const TabelaIntercambio& tabela,
                                 const std::vector<db::Value>& valores)
{
    // Checked before destino is touched, so a wrong count leaves the caller's buffer as it was.
    conferirQuantidade(tabela, valores);
    acrescentarRegistroDelimitado(destino, tabela.layout, [&](std::size_t i, const CampoDelimitado&) {
        return valorDoCampo(valores[i], tabela.campos[i]);
    });
}

// Reads strictly: an optional minus, at least one digit, then optionally a comma with one or two
// digits. "-12,5" gives the digits 125 with one decimal, hence 12.5, negated at the end. Refused
// are "1.234,00" (the point is not a digit), ",50" (no whole part), "5," (no decimals), "+5" and
// an empty text.
Currency lerValorIntercambio(QStringView texto)
{
    const auto recusar = [&texto](const QString& motivo) {
        return std::runtime_error(u"valor \"%1\" %2"_s.arg(texto, motivo).toStdString());
    };
    const bool negativo = texto.startsWith(u'-');
    const QStringView corpo = negativo ? texto.sliced(1) : texto;
    const qsizetype virgula = corpo.indexOf(u',');
    const QStringView inteiros = virgula < 0 ? corpo : corpo.first(virgula);
    const QStringView decimais = virgula < 0 ? QStringView() : corpo.sliced(virgula + 1);
    // True for an empty view too, which is why the condition below tests emptiness separately: an
    // empty decimal part is fine without a comma and refused with one.
    const auto digitos = [](QStringView s) {
        return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (inteiros.isEmpty() || !digitos(inteiros) || !digitos(decimais) || (virgula >= 0 && decimais.isEmpty()))
        throw recusar(u"não é um valor no formato 0,00"_s);
    if (decimais.size() > 2)
        throw recusar(u"tem mais de duas casas decimais"_s);
    bool ok = false;
    // Joining both parts keeps the arithmetic in integers, with no binary fraction in between. The
    // text is known to be digits by now, so a failed conversion can only mean a number too large
    // for 64 bits.
    const qint64 escalado = (inteiros.toString() + decimais.toString()).toLongLong(&ok);
    try {
        // Thrown to reach the handler below, so that a number too long for qint64 and one that
        // overflows Currency are refused with the same message.
        if (!ok)
            throw std::overflow_error("");
        const Currency c = Currency::fromScaled(escalado, static_cast<int>(decimais.size()));
        return negativo ? -c : c;
    } catch (const std::overflow_error&) {
        throw recusar(u"passa do maior valor aceito (922337203685477,58)"_s);
    }
}

// One line per file as name|lines|bytes|digest|, then a closing line with the number of files,
// such as "FIM|3|". lerConferencia relies on that last line to notice a record cut short; an empty
// list still gives "FIM|0|".
QByteArray textoConferencia(const std::vector<ArquivoConferido>& arquivos)
{
    QByteArray texto;
    for (const ArquivoConferido& a : arquivos)
        texto += bytesWindows1252(a.nome) + '|' + QByteArray::number(a.linhas) + '|' + QByteArray::number(a.bytes) +
                 '|' + a.resumo + "|\r\n";
    texto += "FIM|" + QByteArray::number(static_cast<qint64>(arquivos.size())) + "|\r\n";
    return texto;
}

std::vector<LinhaNumerada> linhasNumeradas(const QByteArray& bytes)
{
    std::vector<LinhaNumerada> linhas;
    int numero = 0;
    for (QByteArray linha : bytes.split('\n')) {
        ++numero;
        if (linha.endsWith('\r'))
            linha.chop(1);
        if (!linha.isEmpty())
            linhas.push_back({numero, std::move(linha)});
    }
    return linhas;
}

std::vector<ArquivoConferido> lerConferencia(const QByteArray& bytes)
{
    std::vector<ArquivoConferido> arquivos;
    bool fim = false;
    for (const LinhaNumerada& l : linhasNumeradas(bytes)) {
        const int numero = l.numero;
        const QByteArray& linha = l.texto;
        const auto recusar = [numero](const QString& motivo) {
            return std::runtime_error(u"linha %1: %2"_s.arg(numero).arg(motivo).toStdString());
        };
        // Blank lines were dropped earlier, so trailing line breaks after FIM do not get here; any
        // other content does.
        if (fim)
            throw recusar(u"há linhas depois da linha FIM"_s);
        // The closing "|" yields one empty piece at the end, so "FIM|3|" splits into three and a
        // file line into five. The piece count therefore keeps a file that is itself named FIM
        // from being taken for the closing line.
        const QList<QByteArray> campos = linha.split('|');
        bool ok = true;
        if (campos.size() == 3 && campos[0] == "FIM" && campos[2].isEmpty()) {
            // The conversion sets ok before it is tested on the right. Without that test, "FIM|x|"
            // in a record with no files would pass, since a failed conversion returns 0.
            if (campos[1].toLongLong(&ok) != static_cast<qint64>(arquivos.size()) || !ok)
                throw recusar(u"a linha FIM conta %1 arquivos, o registro traz %2"_s.arg(QString::fromLatin1(campos[1]))
                                  .arg(arquivos.size()));
            fim = true;
            continue;
        }
        ArquivoConferido a;
        // Both stay false when the line has the wrong number of pieces, so the single check below
        // refuses that case as well as bad numbers.
        bool linhasOk = false, bytesOk = false;
        if (campos.size() == 5 && campos[4].isEmpty()) {
            a.nome = textoWindows1252(campos[0]);
            a.linhas = campos[1].toLongLong(&linhasOk);
            a.bytes = campos[2].toLongLong(&bytesOk);
            a.resumo = campos[3];
        }
        // A SHA-256 digest is 32 bytes, hence 64 hexadecimal characters.
        if (!linhasOk || !bytesOk || a.nome.isEmpty() || a.resumo.size() != 64)
            throw recusar(u"não é a linha de um arquivo (nome|linhas|bytes|SHA-256|)"_s);
        arquivos.push_back(std::move(a));
    }
    if (!fim)
        throw std::runtime_error("o registro termina sem a linha FIM: foi cortado depois da exportação");
    return arquivos;
}

// An empty result means accepted; otherwise it is the explanation to show. The order of the tests
// matters, since several can hold for the same file: the specific causes, confirmed by content
// where possible, come before the general ones based on size and line count.
QString conferirArquivoExportado(const ArquivoConferido& registrado, const QByteArray& bytes)
{
    // Lines are counted as line feeds, the same way gravar counts them while exporting; the two
    // must agree or an untouched file would be reported.
    const qint64 linhas = bytes.count('\n');
    const qint64 tamanho = bytes.size();
    const bool mesmoConteudo =
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() == registrado.resumo.toLower();
    if (linhas == registrado.linhas && tamanho == registrado.bytes)
        return mesmoConteudo ? QString()
                             : u"o conteúdo difere do que a exportação gravou (mesmo tamanho, outros bytes): o arquivo "
                               u"foi alterado ou danificado depois da exportação"_s;
    // The counts differ: say which side changed, and how.
    if (textoUtf16(bytes))
        return kArquivoEmUtf16;
    // Used to hash a repaired copy of the content: if undoing a supposed change gives the recorded
    // digest, that change is the whole difference. toHex writes lower case, hence the toLower on
    // the recorded side.
    const auto resumo = [](const QByteArray& b) {
        return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
    };
    // The last line without its line end (a copy or an editor that drops
    // it): every line is there as written, the last one's text whole.
    if (!bytes.isEmpty() && !bytes.endsWith('\n') &&
        resumo(bytes + (bytes.endsWith('\r') ? "\n" : "\r\n")) == registrado.resumo.toLower())
        return {};
    // If the bytes after the three-byte mark give the recorded digest, the mark is the sole change
    // and the message says so. Otherwise the general message about the mark is returned.
    if (const QString marca = marcaUtf8NoInicio(bytes); !marca.isEmpty())
        return resumo(bytes.mid(3)) == registrado.resumo.toLower()
                   ? u"a marca de ordem de bytes do UTF-8 (BOM: os bytes EF BB BF) foi posta no início do arquivo "
                     u"depois da exportação; o resto é o que a exportação gravou, mas o arquivo não é o mesmo: copie-o "
                     u"de novo sem conversão"_s
                   : marca;
    const QString contagem = u"tem %1 linha(s) em %2 bytes, e a exportação gravou %3 linha(s) em %4 bytes"_s.arg(linhas)
                                 .arg(tamanho)
                                 .arg(registrado.linhas)
                                 .arg(registrado.bytes);
    // The digest matches while the counts do not, so it is the record's numbers that changed, not
    // the file. Tested before the size comparisons, which would blame the file.
    if (mesmoConteudo)
        return u"tem %1 linha(s) em %2 bytes, o conteúdo que a exportação gravou, e o registro da exportação conta %3 "
               u"linha(s) em %4 bytes: a contagem do registro foi alterada depois da exportação"_s.arg(linhas)
                   .arg(tamanho)
                   .arg(registrado.linhas)
                   .arg(registrado.bytes);
    // Has to precede the shorter-file test below, which an empty file would also satisfy.
    if (tamanho == 0)
        return contagem + u": o arquivo foi esvaziado depois da exportação"_s;
    // Each CRLF turned into LF (an editor, a transfer in text mode): the
    // same lines, one byte fewer each, the content the export wrote.
    if (!bytes.contains('\r') && linhas == registrado.linhas && tamanho == registrado.bytes - linhas) {
        // The sizes fit, for example 3 lines recorded in 90 bytes and now 87, but that alone could
        // be chance. Restoring the CRs and hashing again confirms it.
        QByteArray comCrlf = bytes;
        comCrlf.replace("\n", "\r\n");
        if (QCryptographicHash::hash(comCrlf, QCryptographicHash::Sha256).toHex() == registrado.resumo.toLower())
            return contagem + u": as quebras de linha foram convertidas de CRLF (Windows) para LF depois da "
                              u"exportação; as linhas são as que a exportação gravou, mas o arquivo não é o mesmo: "
                              u"copie-o de novo sem conversão"_s;
    }
    if (tamanho < registrado.bytes && linhas <= registrado.linhas)
        return contagem + u": o arquivo foi cortado depois da exportação"_s;
    // Reached with more lines than recorded whatever the size, so a file that gained lines yet
    // lost bytes is described as having lines added.
    if (linhas > registrado.linhas)
        return contagem +
               u": foram acrescentadas %1 linha(s) ao arquivo depois da exportação"_s.arg(linhas - registrado.linhas);
    // What remains is a file that did not shrink and has no more lines than recorded, such as one
    // with longer text in the same lines.
    return contagem + u": o arquivo foi alterado depois da exportação"_s;
}

// Empty when there is no mark. Otherwise the message also names the encoding of the text after it,
// found from the bytes: none at 0x80 or above is ASCII, a valid UTF-8 sequence is UTF-8, and
// anything else is taken as Windows-1252.
QString marcaUtf8NoInicio(const QByteArray& bytes)
{
    if (!bytes.startsWith("\xef\xbb\xbf"))
        return {};
    const QByteArray texto = bytes.mid(3);
    QString codificacao = u"ASCII, sem acentos"_s;
    if (std::any_of(texto.begin(), texto.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
        // decode() is lazy, so the conversion to QString is forced for its side effect: hasError()
        // knows nothing until the bytes have been run through. "ção" in Windows-1252 is E7 E3 6F,
        // and E3 cannot follow E7 in UTF-8, so it is an error.
        QStringDecoder utf8(QStringDecoder::Utf8);
        (void)utf8.decode(texto).operator QString();
        codificacao =
            utf8.hasError() ? u"Windows-1252, como a exportação grava (a marca foi posta antes dele)"_s : u"UTF-8"_s;
    }
    return u"o arquivo começa com a marca de ordem de bytes do UTF-8 (BOM: os bytes EF BB BF), e o texto depois dela "
           u"está em %1; os arquivos de intercâmbio são gravados em Windows-1252, sem marca: grave-o de novo em "
           u"Windows-1252 (ANSI) sem a marca, ou exporte a competência outra vez"_s.arg(codificacao);
}

bool textoUtf16(const QByteArray& bytes)
{
    if (bytes.startsWith("\xff\xfe") || bytes.startsWith("\xfe\xff"))
        return true;
    // Without its mark: the text's ASCII characters leave a NUL in every
    // other byte, in the odd places (little-endian) or the even ones.
    if (bytes.size() < 4)
        return false;
    // Positions count from 0, so in little-endian text the zero high byte of a character falls at
    // an odd index.
    qsizetype pares = 0, impares = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\0')
            ++(i % 2 ? impares : pares);
    const qsizetype metade = bytes.size() / 2;
    // Three quarters of one side must be NUL, computed without fractions. Ten bytes have five
    // places on each side: four NULs pass (16 >= 15), three do not (12 < 15). The margin leaves
    // room for some characters whose high byte is not zero.
    return impares * 4 >= metade * 3 || pares * 4 >= metade * 3;
}

// Holds a view, not a copy: the text of the line must outlive the reader.
LeitorLinhaIntercambio::LeitorLinhaIntercambio(QStringView linha) : linha_(linha)
{}

QString LeitorLinhaIntercambio::lerCampo()
{
    // Posicao stands on the previous field's "|" (or before the line): step
    // over it, then read up to the next "|" or the end of the line.
    const qsizetype inicio = posicao_;
    qsizetype fim = inicio;
    while (fim < linha_.size() && linha_[fim] != u'|')
        ++fim;
    // The next read starts just past the separator. After a last field with no "|" this lies
    // beyond the end of the line, so callers must not read more fields than contarCampos gives.
    posicao_ = fim + 1;
    return linha_.sliced(inicio, fim - inicio).toString();
}

// The closing "|" is optional: "a|b|" and "a|b" both have two fields. "a||" also has two, the
// second one empty, and an empty line has none.
int LeitorLinhaIntercambio::contarCampos(QStringView linha)
{
    const int separadores = static_cast<int>(linha.count(u'|'));
    return (linha.isEmpty() || linha.endsWith(u'|')) ? separadores : separadores + 1;
}

// Takes a line with or without its line end, and removes at most one CR LF. The field count is
// checked before anything is read, so the result has one string per field of the table, in the
// table's order.
QStringList lerLinhaIntercambio(const TabelaIntercambio& tabela, QStringView linha)
{
    if (linha.endsWith(u'\n'))
        linha.chop(1);
    if (linha.endsWith(u'\r'))
        linha.chop(1);
    const int campos = LeitorLinhaIntercambio::contarCampos(linha);
    if (campos != static_cast<int>(tabela.campos.size()))
        throw std::runtime_error(u"Linha do arquivo %1 com %2 campos; o registro tem %3."_s.arg(tabela.nome)
                                     .arg(campos)
                                     .arg(tabela.campos.size())
                                     .toStdString());
    LeitorLinhaIntercambio leitor(linha);
    QStringList valores;
    valores.reserve(campos);
    for (int i = 0; i < campos; ++i)
        valores << leitor.lerCampo();
    return valores;
}

// conjunto_ is built from the member pasta_, since the parameter has been moved from by then. An
// interrupted set in the folder produces a warning and does not stop the new one.
ConjuntoArquivosIntercambio::ConjuntoArquivosIntercambio(QString pasta)
    : pasta_(std::move(pasta)), conjunto_(pasta_, kConjuntoIntercambio)
{
    if (conjunto_.interrompido())
        ui().warning(kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(pasta_)), kCaptionSistema);
}

ConjuntoArquivosIntercambio::~ConjuntoArquivosIntercambio()
{
    fechar();
}

// Closes without concluding: no file gets its final name here. Clearing fp makes repeated calls
// harmless, including the destructor's after concluir().
void ConjuntoArquivosIntercambio::fechar()
{
    for (Arquivo& a : arquivos_) {
        if (a.fp)
            std::fclose(a.fp);
        a.fp = nullptr;
    }
}

// Returns the index that escrever() takes, which stays valid as more files are added; a reference
// to an Arquivo does not, because the vector may reallocate.
int ConjuntoArquivosIntercambio::criar(const QString& nomeArquivo)
{
    Arquivo a;
    a.resumo = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    a.final = QDir(pasta_).filePath(nomeArquivo);
    a.temporario = conjunto_.temporario(nomeArquivo);
    // A year's movements: readable by their owner only, as every other data
    // file the program writes (the mode is set while the file is empty, and
    // the rename keeps it).
    if (prepararArquivoDados(a.temporario))
        a.fp = std::fopen(QFile::encodeName(a.temporario).constData(), "wb");
    // Covers both a failed preparation and a failed open. The entry is not yet in arquivos_, so
    // concluir() will not meet a file without a handle.
    if (!a.fp)
        throw FalhaArquivo(u"Não foi possível criar o arquivo %1."_s.arg(a.final));
    arquivos_.push_back(std::move(a));
    return static_cast<int>(arquivos_.size()) - 1;
}

void ConjuntoArquivosIntercambio::escrever(int arquivo, const QString& linha)
{
    QByteArray bytes = bytesWindows1252(linha);
    bytes += "\r\n";
    gravar(arquivos_.at(static_cast<std::size_t>(arquivo)), bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void ConjuntoArquivosIntercambio::escrever(int arquivo, const TabelaIntercambio& tabela,
                                           const std::vector<db::Value>& valores)
{
    // The buffer is a member so that its memory serves one row after another. Unlike the overload
    // above, nothing is appended here: the bytes go out exactly as the record writer left them.
    linha_.clear();
    acrescentarLinhaIntercambio(linha_, tabela, valores);
    gravar(arquivos_.at(static_cast<std::size_t>(arquivo)), linha_.data(), linha_.size());
}

// The single point where bytes enter a file, the record file included. Size, line count and digest
// advance only after a complete write, so they describe what was handed to the stream; writing to
// fp elsewhere would make the record disagree with the file.
void ConjuntoArquivosIntercambio::gravar(Arquivo& a, const char* bytes, std::size_t n)
{
    if (std::fwrite(bytes, 1, n, a.fp) != n)
        throw FalhaArquivo(u"Falha ao gravar o arquivo %1."_s.arg(a.final));
    a.bytes += static_cast<qint64>(n);
    a.linhas += std::count(bytes, bytes + n, '\n');
    a.resumo->addData(QByteArrayView(bytes, static_cast<qsizetype>(n)));
}

// To be called once, and not after fechar(), as both leave the handles null. An exception at any
// step skips the final call, so no file of the set is renamed.
void ConjuntoArquivosIntercambio::concluir()
{
    for (Arquivo& a : arquivos_) {
        const bool ok = std::fflush(a.fp) == 0 && std::ferror(a.fp) == 0;
        // Closed even when the flush failed, so the handle is released, and cleared before the
        // throw so that the destructor does not close it again. Buffered data can still fail to be
        // written at this point, hence the check on the close itself.
        const bool fechou = std::fclose(a.fp) == 0;
        a.fp = nullptr;
        if (!ok || !fechou)
            throw FalhaArquivo(u"Falha ao gravar o arquivo %1."_s.arg(a.final));
    }
    // The list is completed before criar() adds the record to arquivos_, so the record does not
    // list itself. With no name set, no record is written.
    if (!conferencia_.isEmpty()) {
        std::vector<ArquivoConferido> conferidos;
        for (const Arquivo& a : arquivos_)
            conferidos.push_back({QFileInfo(a.final).fileName(), a.linhas, a.bytes, a.resumo->result().toHex()});
        const QByteArray texto = textoConferencia(conferidos);
        const int registro = criar(conferencia_);
        // Fetched after criar(), whose push_back may have moved the elements.
        Arquivo& a = arquivos_.at(static_cast<std::size_t>(registro));
        gravar(a, texto.constData(), static_cast<std::size_t>(texto.size()));
        const bool ok = std::fflush(a.fp) == 0 && std::ferror(a.fp) == 0;
        const bool fechou = std::fclose(a.fp) == 0;
        a.fp = nullptr;
        if (!ok || !fechou)
            throw FalhaArquivo(u"Falha ao gravar o arquivo %1."_s.arg(a.final));
    }
    // Every file is complete on disk before the first one takes its final
    // name.
    conjunto_.concluir();
}

} // namespace tavrin::intercambio
