/*
 * Checks a generated MSC file two ways, against layout tables read from CSV files and against the
 * journal in the database, and returns the differences as text lines, an empty list meaning none
 * was found. The layout is parsed once and shared by the later checks. The file's bytes become
 * lines through linhasArquivo, and valoresPorChave turns those into signed amounts per account and
 * information pairs. The structural check, the per-source balances and the journal comparison are
 * all built on these two.
 */
#include "VerificadorMSC.h"

#include "core/Windows1252.h"
#include "db/Query.h"

#include <QFile>
#include <QRegularExpression>
#include <set>

namespace tavrin::test {

namespace {

// TAVRIN_DADOS_MSC must be defined by the build as a string literal naming the folder of the
// layout CSVs.
const QString kDados = QStringLiteral(TAVRIN_DADOS_MSC);

// A file that cannot be opened gives no lines instead of an error, so the layout comes out
// incomplete and verificarArquivoMSC stops on its size checks.
QStringList linhasCsv(const QString& nome)
{
    QFile f(kDados + u'/' + nome);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(u'\n');
}

struct Leiaute {
    QString cabecalho;
    // The order matters: the n-th type here is the one expected in the n-th information pair of a
    // file line.
    std::map<QString, QStringList> tipos; // account -> types in order
    std::map<QString, int> digitos;       // tag -> digits
    std::set<QString> poderes;
    std::set<QString> tiposValor, naturezas;
};

// The static local is filled by the lambda on the first call, and later calls return the same
// object, so the CSVs are parsed once per process.
const Leiaute& leiaute()
{
    static const Leiaute l = [] {
        Leiaute l;
        const QRegularExpression conta(QStringLiteral("^\\d{9}$"));
        for (const QString& linha : linhasCsv(QStringLiteral("leiaute_msc_conta_ic_2023.csv"))) {
            const QStringList c = linha.trimmed().split(u';');
            // Only the first sixteen columns form the expected header, because a line of the
            // generated file has sixteen fields.
            if (c.value(0) == u"CONTA")
                l.cabecalho = c.mid(0, 16).join(u';');
            // Titles and notes in the CSV fail the nine-digit test and are skipped.
            if (!conta.match(c.value(0)).hasMatch())
                continue;
            QStringList tipos;
            // Types sit in the even columns 2 to 12, each after its value column. Blank ones are
            // left out, so an account's list may hold fewer than six.
            for (int i = 2; i <= 12; i += 2)
                if (!c.value(i).trimmed().isEmpty())
                    tipos << c.value(i).trimmed();
            l.tipos[c[0]] = tipos;
        }
        // The digit count is read from the description column: text starting with "8 díg" gives 8.
        // Rows whose second column is not a two-character tag are ignored.
        const QRegularExpression digitos(QStringLiteral("^(\\d+) [Dd]íg"));
        for (const QString& linha : linhasCsv(QStringLiteral("informacoes_complementares_2023.csv"))) {
            const QStringList c = linha.split(u';');
            const auto m = digitos.match(c.value(3).trimmed());
            if (m.hasMatch() && c.value(1).size() == 2)
                l.digitos[c[1]] = m.captured(1).toInt();
        }
        const QRegularExpression po(QStringLiteral("^\\d{5}$"));
        for (const QString& linha : linhasCsv(QStringLiteral("poder_orgao_PO_2023.csv"))) {
            const QString codigo = linha.split(u';').value(0).trimmed();
            if (po.match(codigo).hasMatch())
                l.poderes.insert(codigo);
        }
        // The accepted words are taken from the quoted terms in the notes: one shaped like
        // 'period_change' counts as a value type, a single capital like 'D' as a nature, and other
        // quoted words are dropped.
        const QRegularExpression citado(QStringLiteral("'([A-Za-z_]+)'"));
        for (const QString& linha : linhasCsv(QStringLiteral("observacoes_2023.csv")))
            for (auto it = citado.globalMatch(linha); it.hasNext();) {
                const QString w = it.next().captured(1);
                if (QRegularExpression(QStringLiteral("^[a-z]+_[a-z]+$")).match(w).hasMatch())
                    l.tiposValor.insert(w);
                else if (QRegularExpression(QStringLiteral("^[A-Z]$")).match(w).hasMatch())
                    l.naturezas.insert(w);
            }
        return l;
    }();
    return l;
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns an empty string when the value is acceptable. The digit test runs before the tests on
// particular tags, so by the time FR looks at its first character the value is known to have the
// right length.
QString formatoInvalido(const QString& tag, const QString& v)
{
    const Leiaute& l = leiaute();
    const auto d = l.digitos.find(tag);
    if (d == l.digitos.end())
        return QStringLiteral("tipo %1 fora do leiaute").arg(tag);
    if (!QRegularExpression(QStringLiteral("^\\d{%1}$").arg(d->second)).match(v).hasMatch())
        return QStringLiteral("%1 \"%2\" não tem %3 dígitos").arg(tag, v).arg(d->second);
    if (tag == u"PO" && !l.poderes.count(v))
        return QStringLiteral("PO %1 não listado").arg(v);
    if (tag == u"FP" && v != u"1" && v != u"2")
        return QStringLiteral("FP %1").arg(v);
    if (tag == u"DC" && v != u"1")
        return QStringLiteral("DC %1").arg(v);
    // The first digit must be 1, 2 or 9: 1500 passes, 3500 does not.
    if (tag == u"FR" && !QStringLiteral("129").contains(v[0]))
        return QStringLiteral("FR %1").arg(v);
    return {};
}

} // namespace

QStringList linhasArquivo(const QString& caminho, bool semCabecalho)
{
    // A file that ends in CR LF leaves one empty element after the split, which is removed here.
    // Any other blank line stays and is reported later for its field count.
    QStringList linhas = textoWindows1252(conteudo(caminho)).split(QStringLiteral("\r\n"));
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    // Two lines are dropped, the identification line and the column header.
    return semCabecalho ? linhas.mid(2) : linhas;
}

// The key is the account plus its six pairs, the first thirteen fields. Balances are stored
// signed, credit negative, under their value type, while movements stay unsigned under "D" or "C".
// An opening of 100.00 D, a movement of 30.00 C and a closing of 70.00 D give beginning_balance
// 100.00, C 30.00 and ending_balance 70.00.
std::map<QString, std::map<QString, Currency>> valoresPorChave(const QString& caminho)
{
    std::map<QString, std::map<QString, Currency>> v;
    for (const QString& linha : linhasArquivo(caminho, true)) {
        const QStringList c = linha.split(u';');
        // Lines with another field count are left out of the sums; verificarArquivoMSC is what
        // reports them.
        if (c.size() != 16)
            continue;
        const QString chave = c.mid(0, 13).join(u';');
        const Currency valor = *Currency::parse(c[13]);
        const bool credito = c[15] == u"C";
        if (c[14] == u"period_change")
            v[chave][c[15]] += valor;
        else
            v[chave][c[14]] += credito ? -valor : valor;
    }
    return v;
}

// Counts file lines per FR value, not accounts: a key with an opening, one movement and a closing
// adds three.
std::map<QString, int> fontesDoArquivoMSC(const QString& caminho)
{
    std::map<QString, int> fontes;
    for (const QString& linha : linhasArquivo(caminho, true)) {
        const QStringList c = linha.split(u';');
        if (c.size() != 16)
            continue;
        for (int p = 0; p < 6; ++p)
            if (c[2 + 2 * p] == u"FR")
                ++fontes[c[1 + 2 * p]];
    }
    return fontes;
}

// Sums over the other pairs, so lines that differ only in those fall on the same account and FR.
// The type is a key of valoresPorChave: a balance type, "D" or "C".
std::map<std::pair<QString, QString>, Currency> saldosPorContaFR(const QString& caminho, const QString& tipo)
{
    std::map<std::pair<QString, QString>, Currency> saldos;
    for (const auto& [chave, valores] : valoresPorChave(caminho)) {
        const auto v = valores.find(tipo);
        // Skipping keys without this type keeps "no line" distinct from a zero balance, which
        // frDiferentesDoDiario relies on.
        if (v == valores.end())
            continue;
        const QStringList c = chave.split(u';');
        QString fr;
        for (int p = 0; p < 6; ++p)
            if (c.value(2 + 2 * p) == u"FR")
                fr = c.value(1 + 2 * p);
        // Lines without an FR pair are gathered under an empty source.
        saldos[{c.value(0), fr}] += v->second;
    }
    return saldos;
}

// The condition is inserted into the SQL text as it stands, so it must be a valid predicate on
// TBLANCONTABIL, with its values passed in params.
QStringList frDiferentesDoDiario(const QString& caminho, db::Database& banco, const QString& condicao,
                                 const db::Params& params, const QString& tipo)
{
    const auto doArquivo = saldosPorContaFR(caminho, tipo);
    // Accounts that show an FR somewhere in the file. For the others the journal's sources are
    // merged below, since the file has nothing to tell them apart by.
    std::set<QString> comFR;
    for (const auto& [chave, valor] : doArquivo)
        if (!chave.second.isEmpty())
            comFR.insert(chave.first);
    // The journal may hold lines of other POs, so the query is limited to those the file itself
    // contains, each listed once.
    std::vector<db::Value> poderes;
    std::set<QString> vistos;
    for (const QString& linha : linhasArquivo(caminho, true)) {
        const QStringList c = linha.split(u';');
        for (int p = 0; p < 6; ++p)
            if (c.value(2 + 2 * p) == u"PO" && vistos.insert(c.value(1 + 2 * p)).second)
                poderes.emplace_back(c.value(1 + 2 * p));
    }
    // Without a PO there is nothing to put in the SQL list; a missing file also ends here.
    if (poderes.empty())
        return {QStringLiteral("nenhum PO em ") + caminho};
    db::Query q(banco);
    // Debits add and credits subtract, the sign convention of the balances in valoresPorChave.
    // Sources are compared by their first four characters, so 15000000 in the journal counts as
    // 1500.
    q.setSql(QStringLiteral("select CONTABIL, substring(MSC_FR from 1 for 4), sum(case when DC = 1 then VALOR else "
                            "-VALOR end) from TBLANCONTABIL where MSC_PO in (:poderes) and (%1) group by 1, 2")
                 .arg(condicao));
    q.bindList(QStringLiteral("poderes"), poderes);
    q.bind(params);
    q.open();
    std::map<std::pair<QString, QString>, Currency> doDiario;
    for (; !q.eof(); q.next()) {
        const QString conta = q.field(0).asString().trimmed();
        // The += is needed because an account outside comFR can return several source groups that
        // all land on the empty source.
        doDiario[{conta, comFR.count(conta) ? q.field(1).asString().trimmed() : QString()}] += q.field(2).asCurrency();
    }
    QStringList problemas;
    // The union of both sides' keys, so that an entry present on one side only is compared too.
    std::set<std::pair<QString, QString>> chaves;
    for (const auto& m : {doArquivo, doDiario})
        for (const auto& [chave, valor] : m)
            chaves.insert(chave);
    for (const auto& chave : chaves) {
        const auto a = doArquivo.find(chave);
        const auto d = doDiario.find(chave);
        const Currency noArquivo = a == doArquivo.end() ? Currency() : a->second;
        const Currency noDiario = d == doDiario.end() ? Currency() : d->second;
        // Presence is compared as well as the amount: a journal group that sums to 0.00 with no
        // line in the file is still a difference.
        if (noArquivo != noDiario || (a == doArquivo.end()) != (d == doDiario.end()))
            problemas << QStringLiteral("conta %1 FR '%2': %3 no arquivo (%4), %5 no diário")
                             .arg(chave.first, chave.second, noArquivo.format(),
                                  a == doArquivo.end() ? QStringLiteral("sem linha") : QStringLiteral("com linha"),
                                  noDiario.format());
    }
    // At most forty differences are returned, to keep a failing test's output readable.
    return problemas.mid(0, 40);
}

QStringList verificarArquivoMSC(const QString& caminho)
{
    QStringList problemas;
    const Leiaute& l = leiaute();
    // An incomplete layout would make every account look wrong, so the check stops here with a
    // single message naming the data folder.
    if (l.tipos.size() < 5000 || l.cabecalho.isEmpty() || l.poderes.empty() || l.digitos.size() != 9)
        return {QStringLiteral("leiaute oficial não lido de ") + kDados};
    const QByteArray bytes = conteudo(caminho);
    if (bytes.isEmpty())
        return {QStringLiteral("arquivo vazio ou ausente: ") + caminho};
    if (!bytes.endsWith("\r\n"))
        problemas << QStringLiteral("a última linha não termina em CR LF");
    // Works on the raw bytes because decoding and splitting would hide a lone CR or LF. The five
    // values tested below are those Windows-1252 leaves unassigned.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool cr = bytes[i] == '\r', lf = bytes[i] == '\n';
        if ((cr && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) || (lf && (i == 0 || bytes[i - 1] != '\r')))
            problemas << QStringLiteral("quebra de linha sem CR LF na posição %1").arg(i);
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            problemas << QStringLiteral("byte %1 fora do Windows-1252").arg(b, 0, 16);
    }
    const QStringList linhas = linhasArquivo(caminho);
    if (linhas.size() < 2)
        return problemas << QStringLiteral("menos de duas linhas");
    // Seven digits and EX, then year and month, as in "1234567EX;2021-03". Month 13 is accepted
    // besides the twelve of the calendar.
    if (!QRegularExpression(QStringLiteral("^\\d{7}EX;\\d{4}-(0[1-9]|1[0-3])$")).match(linhas[0]).hasMatch())
        problemas << QStringLiteral("linha 1: ") + linhas[0];
    if (linhas[1] != l.cabecalho)
        problemas << QStringLiteral("linha 2: ") + linhas[1];
    // Amounts carry no sign, as the nature column gives the side: "1.00" passes, "-1.00" and "1.0"
    // do not.
    const QRegularExpression valor(QStringLiteral("^\\d+\\.\\d{2}$"));
    std::set<QString> vistas, foraDoLeiaute;
    for (int n = 2; n < linhas.size(); ++n) {
        const QStringList c = linhas[n].split(u';');
        const QString onde = QStringLiteral("linha %1 (%2): ").arg(n + 1).arg(linhas[n]);
        if (c.size() != 16) {
            problemas << onde + QStringLiteral("%1 campos").arg(c.size());
            continue;
        }
        const auto tipos = l.tipos.find(c[0]);
        if (tipos == l.tipos.end()) {
            // An unknown account is reported once, however many lines it has.
            if (foraDoLeiaute.insert(c[0]).second)
                problemas << QStringLiteral("conta %1 fora do leiaute").arg(c[0]);
            continue;
        }
        // The source and its complement go with the financial attribute
        // only ("Financeiro por fonte"): a permanent line has neither.
        QStringList doLeiaute = tipos->second;
        const qsizetype fp = doLeiaute.indexOf(QStringLiteral("FP"));
        // The type's position in the list locates its value: with PO, FP, FR, CO the FP is at 1
        // and its value in field 3. Removing types moves the later ones up, so the pairs must be
        // written without gaps.
        if (fp >= 0 && c.value(1 + 2 * int(fp)) == u"2") {
            doLeiaute.removeAll(QStringLiteral("FR"));
            doLeiaute.removeAll(QStringLiteral("CO"));
        }
        for (int p = 0; p < 6; ++p) {
            const QString ic = c[1 + 2 * p], tipo = c[2 + 2 * p];
            // Past the end of the list value() gives an empty string, so the remaining pairs must
            // be blank in both type and value.
            const QString esperado = doLeiaute.value(p);
            if (tipo != esperado || ic.isEmpty() != esperado.isEmpty())
                problemas << onde + QStringLiteral("par %1: \"%2\" \"%3\", esperado tipo \"%4\"")
                                        .arg(p + 1)
                                        .arg(ic, tipo, esperado);
            else if (!esperado.isEmpty())
                if (const QString f = formatoInvalido(tipo, ic); !f.isEmpty())
                    problemas << onde + f;
        }
        if (!valor.match(c[13]).hasMatch())
            problemas << onde + QStringLiteral("Valor ") + c[13];
        if (!l.tiposValor.count(c[14]))
            problemas << onde + QStringLiteral("Tipo_valor ") + c[14];
        if (!l.naturezas.count(c[15]))
            problemas << onde + QStringLiteral("Natureza_valor ") + c[15];
        // A key may have one debit and one credit movement but only one line per balance type, so
        // the nature enters the comparison for period_change alone.
        const QString tipoLinha = c.mid(0, 13).join(u';') + u'|' + c[14] + (c[14] == u"period_change" ? c[15] : "");
        if (!vistas.insert(tipoLinha).second)
            problemas << onde + QStringLiteral("chave repetida");
    }
    Currency debitos, creditos, inicio, fim;
    for (const auto& [chave, valores] : valoresPorChave(caminho)) {
        const auto& v = valores;
        // A missing entry counts as zero, as for a key with no opening or no movement.
        const auto ler = [&v](const char* k) {
            const auto it = v.find(QString::fromLatin1(k));
            return it == v.end() ? Currency() : it->second;
        };
        if (!v.count(QStringLiteral("ending_balance")))
            problemas << chave + QStringLiteral(": sem saldo final");
        // With credits negative in the balances, one equation serves both sides: an opening of
        // -50.00 with 20.00 debited and 10.00 credited must close at -40.00.
        if (ler("beginning_balance") + ler("D") - ler("C") != ler("ending_balance"))
            problemas << chave + QStringLiteral(": saldo inicial + débitos - créditos <> saldo final");
        debitos += ler("D");
        creditos += ler("C");
        inicio += ler("beginning_balance");
        fim += ler("ending_balance");
    }
    if (debitos != creditos)
        problemas << QStringLiteral("débitos %1 <> créditos %2").arg(debitos.toPlainString(), creditos.toPlainString());
    // Double entry makes the signed balances of the whole file cancel out, both at the opening and
    // at the closing.
    if (inicio != Currency() || fim != Currency())
        problemas
            << QStringLiteral("saldos iniciais somam %1, finais %2").arg(inicio.toPlainString(), fim.toPlainString());
    return problemas.mid(0, 40);
}

} // namespace tavrin::test
