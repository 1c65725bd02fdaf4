/*
 * Prints asset rows grouped by TIPO and, inside it, by account, with running sums that climb from
 * the row to the summary. The lookups are read from the database up front, and the constructor
 * lays out the bands and hangs on them hooks that run at print time. A row's amount goes into
 * conta_, the account footer moves it, less the write-offs, into b_, the account header puts the
 * opening into a_, and the group footer adds both to geral_. The hooks depend on that band order
 * and on reportStart clearing the sums first.
 */
#include "statements/bens/TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21.h"

#include "db/Query.h"
#include "kit/Mascaras.h"

namespace tavrin {

using namespace report;

namespace {

// Takes the first column as key and the second as value by position, so the SQL must select them
// in that order. Both are trimmed, and when two keys trim to the same text the later row wins.
std::map<QString, QString> mapa(db::Database& banco, const QString& sql)
{
    std::map<QString, QString> m;
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    for (; !q.eof(); q.next())
        m[q.field(0).asString().trimmed()] = q.field(1).asString().trimmed();
    return m;
}

// A missing code gives an empty string, which descricao treats as having no name.
QString texto(const std::map<QString, QString>& m, const QString& chave)
{
    const auto it = m.find(chave);
    return it == m.end() ? QString() : it->second;
}

// tipo is matched against the row's TIPO, prefixo is handed to aberturaDoPrefixo for the group's
// opening, and legenda is UTF-8 text, hence the fromUtf8 where it is printed.
struct GrupoBens {
    const char *tipo, *prefixo, *legenda;
};
constexpr GrupoBens kGrupos[] = {{"0001", "1231", "1.2.3.1 - Bens Móveis Incorporados"},
                                 {"0002", "1232", "1.2.3.2 - Bens Imóveis Incorporados"},
                                 {"0003", "124", "1.2.4 - Intangível"}};

// The match is exact, so the caller trims TIPO first. "0003" and a TIPO outside the table both end
// at the last entry; that fallback is by index, so reordering the table changes it.
const GrupoBens& grupoDoTipo(const QString& tipo)
{
    for (const GrupoBens& g : kGrupos)
        if (tipo == QLatin1String(g.tipo))
            return g;
    return kGrupos[2];
}

// These nine characters are the key into the chart, the openings and the write-offs, so whatever
// follows them in REFERENCIA1 does not split an account.
QString conta(const Row& r)
{
    return r.text(QStringLiteral("REFERENCIA1")).trimmed().left(9);
}

} // namespace

CadastrosAnexoXXI cadastrosAnexoXXI(db::Database& banco, const EscopoPacote& escopo)
{
    CadastrosAnexoXXI c;
    c.contas = mapa(banco, QStringLiteral("select CODIGO, DESCRICAO from TBCONTABIL_PCASP where ESCRITURACAO = 'S'"));
    c.bens = mapa(banco, QStringLiteral("select CODIGO, DESCRICAO from TBBENS"));
    c.obras = mapa(banco, QStringLiteral("select NUMERO, DESCRICAO from TBOBRA where INCORPORA = 'S'"));
    c.saldos = saldosContasAnexoXXI(banco, escopo);
    return c;
}

QString legendaContaAnexoXXI(const QString& codigo, const std::map<QString, QString>& contas)
{
    const auto it = contas.find(codigo);
    if (it == contas.end())
        return QStringLiteral("0000-Sem descrição da Conta");
    // The mask has nine digit places, matching the nine characters conta() keeps: 123110101
    // becomes 1.2.3.1.1.01.01.
    return aplicarMascara(QStringLiteral("9.9.9.9.9.99.99"), codigo) + QStringLiteral(" - ") + it->second;
}

// The hooks set here capture this and read c_ and the sums while printing, so the object must stay
// at its address once built.
TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21::TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21(
    CadastrosAnexoXXI cadastros)
    : FramedReport(HeaderVariant::Anual, PageSetup::a4Landscape()), c_(std::move(cadastros))
{
    documentName = QStringLiteral("TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21");
    const double w = page.contentWidth();
    const Font f = sans(7), b = sans(7, true);
    // Columns: description, location, commitment, inventory number, amount.
    const double xLocal = 120, xEmp = 190, xTomb = 210, xValor = w - 30;

    Band& h = columnHeader;
    h.height = 6;
    h.text(0, 1, 118, 4, QStringLiteral("Número - Descrição da Obra, Serviço, Material ou Equipamento"), b);
    h.text(xLocal, 1, 68, 4, QStringLiteral("Localização / Destino"), b);
    h.text(xEmp, 1, 18, 4, QStringLiteral("Nº. Emp."), b);
    h.text(xTomb, 1, 30, 4, QStringLiteral("Tombamento"), b);
    h.text(xValor, 1, 30, 4, QStringLiteral("Valor Liquidado"), b, Qt::AlignRight);
    h.line(0, 5.8, w, 5.8);

    Group& grupo = addGroup(QStringLiteral("TIPO"));
    grupo.header.height = 10;
    // Texts left empty in the layout are filled by beforePrint through the kept pointers, because
    // their content depends on the row being printed.
    Element* legendaGrupo = &grupo.header.text(0, 1, 150, 4, {}, sans(8, true));
    grupo.header.text(xTomb - 40, 5, 70, 4, QStringLiteral("Saldo Inicial do Grupo (a)  R$"), b, Qt::AlignRight);
    Element* aberturaGrupo = &grupo.header.text(xValor, 5, 30, 4, {}, b, Qt::AlignRight);
    grupo.header.beforePrint = [this, legendaGrupo, aberturaGrupo](Band&) {
        const GrupoBens& g = grupoDoTipo(row().text(QStringLiteral("TIPO")).trimmed());
        legendaGrupo->text = QString::fromUtf8(g.legenda);
        // Printed only: the group's final balance takes the accounts' openings.
        aberturaGrupo->text = c_.saldos.aberturaDoPrefixo(QString::fromLatin1(g.prefixo)).format(kMascaraMoeda);
    };
    grupo.footer.height = 10;
    grupo.footer.line(xValor, 0.5, w, 0.5);
    grupo.footer.text(xTomb - 40, 1, 70, 4, QStringLiteral("Total Inscrito no Exercício (b)  R$"), b, Qt::AlignRight);
    Element* inscrito = &grupo.footer.text(xValor, 1, 30, 4, {}, b, Qt::AlignRight);
    grupo.footer.text(xTomb - 40, 5, 70, 4, QStringLiteral("Saldo Final (c = a + b)  R$"), b, Qt::AlignRight);
    Element* final = &grupo.footer.text(xValor, 5, 30, 4, {}, b, Qt::AlignRight);
    // For one account with an opening of 1000, rows of 300 and 200 and a write-off of 50, b_ is
    // 450 and the final balance 1450. geral_ takes the sum here, before afterPrint clears both
    // parts.
    grupo.footer.beforePrint = [this, inscrito, final](Band&) {
        inscrito->text = b_.format(kMascaraMoeda);
        final->text = (b_ + a_).format(kMascaraMoeda);
        geral_ += b_ + a_;
    };
    // Without this reset the next TIPO would start with the balances of the group before it.
    grupo.footer.afterPrint = [this](Band&) {
        b_ = {};
        a_ = {};
    };

    // TIPO is part of the key so that the same account under two groups breaks into two, each with
    // its own header and footer.
    Group& porConta = addGroup([](const Row& r) { return r.text(QStringLiteral("TIPO")) + conta(r); });
    porConta.header.height = 5;
    Element* legendaConta = &porConta.header.text(4, 0.5, 160, 4, {}, b);
    porConta.header.text(xTomb - 40, 0.5, 70, 4, QStringLiteral("Saldo Inicial da Conta  R$"), f, Qt::AlignRight);
    Element* aberturaConta = &porConta.header.text(xValor, 0.5, 30, 4, {}, f, Qt::AlignRight);
    porConta.header.beforePrint = [this, legendaConta, aberturaConta](Band&) {
        const QString codigo = conta(row());
        legendaConta->text = legendaContaAnexoXXI(codigo, c_.contas);
        Currency abertura;
        // An account absent from the chart map opens at zero, even when the account sums hold an
        // opening for it, and so adds nothing to a_.
        if (c_.contas.count(codigo)) {
            const auto it = c_.saldos.abertura.find(codigo);
            if (it != c_.saldos.abertura.end())
                abertura = it->second;
        }
        aberturaConta->text = abertura.format(kMascaraMoeda);
        a_ += abertura;
    };
    porConta.footer.height = 9;
    porConta.footer.text(4, 0.5, 160, 4, QStringLiteral("Desincorporação de Ativos no Exercício"), f);
    Element* desincorporado = &porConta.footer.text(xValor, 0.5, 30, 4, {}, f, Qt::AlignRight);
    Element* legendaTotal = &porConta.footer.text(4, 4.5, xValor - 6, 4, {}, b, Qt::AlignRight);
    Element* totalConta = &porConta.footer.text(xValor, 4.5, 30, 4, {}, b, Qt::AlignRight);
    porConta.footer.beforePrint = [this, desincorporado, legendaTotal, totalConta](Band&) {
        const QString codigo = conta(row());
        const auto it = c_.saldos.desincorporacao.find(codigo);
        const Currency d = it == c_.saldos.desincorporacao.end() ? Currency() : it->second;
        desincorporado->text = d.format(kMascaraMoeda);
        legendaTotal->text = legendaContaAnexoXXI(codigo, c_.contas) +
                             QStringLiteral(" | Valor Incorporado/Desincorporação no Exercício  R$");
        totalConta->text = conta_.format(kMascaraMoeda);
        // The printed total is conta_ before write-offs; they are deducted on the way to the
        // group, so 500 incorporated less 50 written off leaves 450 in b_.
        b_ += conta_ - d;
    };
    porConta.footer.afterPrint = [this](Band&) { conta_ = {}; };

    detail.height = 4.2;
    detail.expression(
        8, 0, xLocal - 10, 4, [this] { return descricao(row()); }, f);
    detail.field(xLocal, 0, 68, 4, QStringLiteral("DESC1"), {}, f);
    detail.expression(
        xEmp, 0, 18, 4, [this] { return row().text(QStringLiteral("REFERENCIA2")).trimmed(); }, f);
    detail.expression(
        xTomb, 0, 30, 4, [this] { return row().text(QStringLiteral("DESC2")).left(12); }, f);
    Element* valor = &detail.text(xValor, 0, 30, 4, {}, f, Qt::AlignRight);
    // The account total is summed in this print hook, so it is right only if the hook runs once
    // for each row.
    detail.beforePrint = [this, valor](Band&) {
        const Currency v = row().currency(QStringLiteral("VALOR01"));
        valor->text = v.format(kMascaraMoeda);
        conta_ += v;
    };

    summary.height = 6;
    summary.line(xValor, 0.5, w, 0.5);
    summary.text(xTomb - 60, 1, 90, 4, QStringLiteral("Saldo Final do Exrcício (somatório de \"c\")  R$"), b,
                 Qt::AlignRight);
    Element* geral = &summary.text(xValor, 1, 30, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(summary, 8);
    summary.beforePrint = [this, geral](Band&) { geral->text = geral_.format(kMascaraMoeda); };
}

void TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21::reportStart()
{
    // Clearing at the start rather than at the end lets saldoFinal() answer after a print, and
    // keeps a second print from adding to the first.
    a_ = b_ = conta_ = geral_ = {};
}

QString TQr_Rel_Incorpora_Bens_Moveis_Imoveis_Anexo21::descricao(const Row& r) const
{
    // The row's kind says which registry names it: an asset's row (SIT
    // "001" with a commitment) by CODIGO, a work's (SIT "002") by NUMERO.
    const QString desc0 = r.text(QStringLiteral("DESC0")).trimmed();
    const QString sit = r.text(QStringLiteral("SIT")).trimmed();
    // A row without a commitment is not looked up at all, whatever its SIT, and prints its code
    // with an empty name: DESC0 "15" gives "15 - ".
    const bool comEmpenho = !r.text(QStringLiteral("REFERENCIA2")).trimmed().isEmpty();
    QString nome;
    if (comEmpenho && sit == u"001")
        nome = texto(c_.bens, desc0);
    else if (comEmpenho && sit == u"002")
        nome = texto(c_.obras, desc0);
    return nome.isEmpty() ? desc0 + QStringLiteral(" - ") : desc0 + QStringLiteral(" - ") + nome;
}

} // namespace tavrin
