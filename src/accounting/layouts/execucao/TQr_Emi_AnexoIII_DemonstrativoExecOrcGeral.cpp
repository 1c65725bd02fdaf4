/*
 * Prints the budget execution statement: twelve amounts per appropriation, totalled by action,
 * organ, power and overall. An adapter turns a row into its code and its twelve amounts, so the
 * layout does not depend on the columns of the dataset; the adapter here takes the figures to date
 * from the row and looks those of the month up in a second dataset through seven joined codes.
 * setDados must precede printing, as it builds that index. Each detail line adds to the four
 * levels at once, and each footer prints its level and then clears it.
 */
#include "accounting/layouts/execucao/TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral.h"

namespace tavrin {

using namespace report;

namespace {

// Together these identify an appropriation in both datasets, so each dataset must carry all seven
// columns. The two functions below share the list and the separator; a key built differently in
// one of them would find no month figures.
const char* const kChaves[] = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};

// Reads by row number, for indexing the month's dataset outside the printing.
QString chaveDotacao(const RowSource& r, int i)
{
    QStringList partes;
    for (const char* c : kChaves)
        partes << r.value(i, r.columnIndex(QLatin1String(c))).asString().trimmed();
    return partes.join(QLatin1Char('|'));
}

// Same key from the row being printed. Trimming on both sides lets codes padded to different
// widths match.
QString chaveDotacao(const Row& r)
{
    QStringList partes;
    for (const char* c : kChaves)
        partes << r[QLatin1String(c)].asString().trimmed();
    return partes.join(QLatin1Char('|'));
}

} // namespace

namespace {

// The monthly statement: the figures up to the competência in the row, those
// of the month in the month's dataset under the same seven keys.
class AdaptadorMensal : public TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::AdaptadorLinhas {
public:
    AdaptadorMensal(const DadosAnexoIII& dados, const QHash<QString, int>& mes) : dados_(dados), mes_(mes) {}

    // The organ is left out of the code, since the group heading above the line already shows it.
    QString codigo(const Row& r) const override
    {
        auto t = [&](const char* c) { return r.text(QLatin1String(c)).trimmed(); };
        return formatValue(r[QStringLiteral("SEQUENCIA")], QStringLiteral("0000")) + QStringLiteral("  ") +
               t("FUNCAO") + u'.' + t("SUBFUNCAO") + u'.' + t("PROGRAMA") + u'.' + t("ACAO") + u'.' + t("NDESP") +
               u'.' + t("FONTE");
    }

    // The order of the result is the order of the printed columns; the headings, the footers and
    // the starred fifth column all go by position.
    TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::Valores valores(const Row& r) const override
    {
        auto c = [&](const char* n) { return r.currency(QLatin1String(n)); };
        // Equals the printed columns 0 + 1 + 2 - 3 + 4. With a law of 1000, supplements 200,
        // annulments 100, 50 received and 30 ceded, it is 1000 + 200 + 50 - (30 + 100) = 1120.
        const Currency autorizada = c("VL_LEIATUAL") + c("VALOR_SUP") + c("VALOR_EXT") + c("VALOR_ESP") +
                                    c("VALOR_REMANDEB") - (c("VALOR_REMANCRED") + c("VALOR_ANU"));
        // An appropriation without movement in the month has no entry and keeps zeros. The find is
        // needed because a plain lookup would answer 0 for a missing key, which is also the number
        // of the first row.
        Currency empMes, pagMes;
        const auto m = mes_.constFind(chaveDotacao(r));
        if (m != mes_.cend()) {
            const Row mes(dados_.mes.get(), *m);
            empMes = mes.currency(QStringLiteral("VL_EMP")) - mes.currency(QStringLiteral("VL_ANUEMP"));
            pagMes = mes.currency(QStringLiteral("VL_PAG")) - mes.currency(QStringLiteral("VL_ESTPAG"));
        }
        // With 800 committed and 500 paid, both net, the last two columns are 300 still to pay
        // and, on an authorised 1120, a balance of 320.
        const Currency empAte = c("VL_EMP") - c("VL_ANUEMP");
        const Currency pagAte = c("VL_PAG") - c("VL_ESTPAG");
        return {c("VL_LEIATUAL"),
                c("VALOR_ESP") + c("VALOR_EXT"),
                c("VALOR_SUP"),
                c("VALOR_ANU"),
                c("VALOR_REMANDEB") - c("VALOR_REMANCRED"),
                autorizada,
                empMes,
                empAte,
                pagMes,
                pagAte,
                empAte - pagAte,
                autorizada - empAte};
    }

    // The received side only, whereas the fifth column is received less ceded: a transfer of 50
    // between two appropriations nets to zero there but counts 50 here.
    Currency remanejamentoRecebido(const Row& r) const override { return r.currency(QStringLiteral("VALOR_REMANDEB")); }

private:
    // References to the report's own members, not copies, so data set after construction is seen
    // here. They hold as long as the report, which owns the adapter.
    const DadosAnexoIII& dados_;
    const QHash<QString, int>& mes_;
};

} // namespace

TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(bool despesaLiquidada)
    : TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(Variante{QStringLiteral("TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral"),
                                                          despesaLiquidada,
                                                          true,
                                                          false,
                                                          {QStringLiteral("Transferência"), QStringLiteral("Recursos"),
                                                           QStringLiteral("Recebido -"), QStringLiteral("Cedido")}},
                                                 nullptr)
{
    // The bands were laid out with a null adapter; that works because their callbacks read
    // adaptador_ only when printing, and by then it is set.
    adaptador_ = std::make_unique<AdaptadorMensal>(dados_, mes_);
}

TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral(
    Variante variante, std::unique_ptr<AdaptadorLinhas> adaptador)
    : FramedReport(HeaderVariant::Subtitle, PageSetup::a4Landscape()),
      variante_(std::move(variante)),
      adaptador_(std::move(adaptador))
{
    // From here on the member is read, as the parameter has been moved from. The methods below
    // need variante_ in place because headings and optional columns depend on it.
    documentName = variante_.documento;
    montarCabecalhoColunas();
    montarGrupos();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::setDados(DadosAnexoIII dados)
{
    // Replaces the descriptions of organs and actions too, so setDescricoes has to come after this
    // call, not before.
    dados_ = std::move(dados);
    // The old entries are row numbers of the previous dataset and would point at wrong rows in the
    // new one.
    mes_.clear();
    // The month's dataset is optional; without it the month columns stay at zero. If two of its
    // rows share a key, the later one replaces the earlier.
    if (dados_.mes)
        for (int i = 0; i < dados_.mes->rowCount(); ++i)
            mes_.insert(chaveDotacao(*dados_.mes, i), i);
    setRows(dados_.acumulado);
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::setDescricoes(QHash<QString, QString> orgaos,
                                                               QHash<QString, QString> acoes)
{
    dados_.orgaos = std::move(orgaos);
    dados_.acoes = std::move(acoes);
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::reportStart()
{
    // Both are cleared so that a second run does not add to the first. impresso_ is left alone and
    // keeps the last grand total.
    somas_ = {};
    remanejamento_ = {};
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 17;
    const Font f = sans(6, true);
    const auto x = [](int i) { return Col::valores + i * Col::largura; };
    const double w = Col::largura;
    if (variante_.colunaCodigo)
        h.text(Col::codigo, 6, 16, 3, QStringLiteral("C ó d i g o "), f);
    h.text(Col::codigo + 17, 6, 38, 3, QStringLiteral("Funcional Programática"), f);
    // Stacks the lines of one heading 3 apart, starting at y0, each centred on the column.
    auto coluna = [&](int i, std::initializer_list<const char*> linhas, double y0) {
        double y = y0;
        for (const char* l : linhas) {
            h.text(x(i), y, w, 3, QString::fromUtf8(l), f, Qt::AlignHCenter);
            y += 3;
        }
    };
    coluna(0, {"Valor da", "Lei", "Orçamentária"}, 6);
    h.text(x(1), 0.5, 3 * w, 3, QStringLiteral("C R É D I T O  A D I C I O N A I S"), f, Qt::AlignHCenter);
    h.text(x(1), 3.5, 3 * w, 3, QStringLiteral("A  L  T  E  R  A  Ç  Õ  E  S"), f, Qt::AlignHCenter);
    coluna(1, {"Especial  +", "Extraordinário"}, 8);
    coluna(2, {"Suplementação"}, 9);
    coluna(3, {"Anulação"}, 9);
    // Aligned to the bottom of the band, since the number of lines varies: four lines start at 5
    // and two would start at 11.
    double y = 17 - 3.0 * double(variante_.remanejamento.size());
    for (const QString& l : variante_.remanejamento) {
        h.text(x(4), y, w, 3, l, f, Qt::AlignHCenter);
        y += 3;
    }
    coluna(5, {"Despesa", "Autorizada"}, 8);
    h.text(x(6), 0.5, 4 * w, 3, QStringLiteral("D  E  S  P  E  S  A  S"), f, Qt::AlignHCenter);
    h.text(x(6), 5, 2 * w, 3, QStringLiteral("Despesa Empenhada"), f, Qt::AlignHCenter);
    // The flag changes wording only; the figures beneath come from the adapter either way.
    h.text(x(8), 5, 2 * w, 3,
           variante_.liquidada ? QStringLiteral("Despesa Liquidada") : QStringLiteral("Despesa Paga"), f,
           Qt::AlignHCenter)
        .named(QStringLiteral("LB_DESPESA_PAGA"));
    // Columns 6 and 7 are the committed amounts, 8 and 9 the paid or liquidated ones; each pair is
    // the month followed by the figure to date.
    for (int i : {6, 8}) {
        coluna(i, {"No Mês"}, 10);
        coluna(i + 1, {"Até Mês"}, 10);
    }
    h.text(x(10), 8, w, 3, variante_.liquidada ? QStringLiteral("Despesa") : QStringLiteral("Restos"), f,
           Qt::AlignHCenter);
    h.text(x(10), 11, w, 3, variante_.liquidada ? QStringLiteral("Não Liquidada") : QStringLiteral("A Pagar"), f,
           Qt::AlignHCenter);
    coluna(11, {"Saldo ", "Orçamentário"}, 8);
    h.line(0, 16.5, page.contentWidth(), 16.5);
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::montarGrupos()
{
    const Font b = sans(7, true);
    // The first two characters of the organ are the power. Organ 02005 belongs to power 02,
    // described by entry 02000.
    Group& poder = addGroup([](const Row& r) { return r.text(QStringLiteral("ORGAO")).left(2); });
    poder.header.name = QStringLiteral("QRGroup1");
    poder.header.height = 5;
    Element* lbPoder = &poder.header.text(0, 1, 200, 4, {}, b).named(QStringLiteral("PODER"));
    poder.header.beforePrint = [this, lbPoder](Band&) {
        // A power without its XX000 row in tborgao prints its code and an empty
        // description, or nothing at all in the annual statement.
        const QString codigo = row().text(QStringLiteral("ORGAO")).trimmed().left(2) + QStringLiteral("000");
        const auto d = dados_.orgaos.constFind(codigo);
        lbPoder->text = d == dados_.orgaos.cend() && variante_.poderSemOrgaoVazio
                            ? QString()
                            : codigo + QStringLiteral(" - ") + dados_.orgaos.value(codigo);
        // Cleared before the first line of the group adds to it.
        somas_[Poder] = {};
    };
    Group& orgao = addGroup(QStringLiteral("ORGAO"));
    orgao.header.name = QStringLiteral("QRGroup2");
    orgao.header.height = 4.5;
    Element* lbOrgao = &orgao.header.text(4, 0.5, 200, 4, {}, b);
    orgao.header.beforePrint = [this, lbOrgao](Band&) {
        const QString codigo = row().text(QStringLiteral("ORGAO")).trimmed();
        // An organ missing from the map still prints its code, followed by an empty description.
        lbOrgao->text = codigo + QStringLiteral(" - ") + dados_.orgaos.value(codigo);
        somas_[Orgao] = {};
    };
    // Keyed on the organ too: the action heading comes again under the next organ.
    Group& acao =
        addGroup([](const Row& r) { return r.text(QStringLiteral("ORGAO")) + u'|' + r.text(QStringLiteral("ACAO")); });
    acao.header.name = QStringLiteral("QRGroup3");
    acao.header.height = 4.5;
    Element* lbAcao = &acao.header.text(8, 0.5, 200, 4, {}, sans(7));
    acao.header.beforePrint = [this, lbAcao](Band&) {
        const QString codigo = row().text(QStringLiteral("ACAO")).trimmed();
        lbAcao->text = codigo + QStringLiteral(" - ") + dados_.acoes.value(codigo);
        somas_[Acao] = {};
    };
    // The footers share one layout; rodape hands the band back so that it can be named here.
    rodape(acao.footer, QStringLiteral("Total Ação"), Acao).name = QStringLiteral("QRBand3");
    rodape(orgao.footer, QStringLiteral("Total do Orgão"), Orgao).name = QStringLiteral("QRBand1");
    rodape(poder.footer, QStringLiteral("Total do Poder"), Poder).name = QStringLiteral("QRBand4");
}

// Lays out a total line for any level, the summary included. The level is captured by the
// callbacks, which read somas_ when the band prints.
Band& TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::rodape(Band& b, const QString& rotulo, Nivel nivel)
{
    const Font f = sans(6, true);
    b.height = 5;
    b.line(Col::valores, 0.3, page.contentWidth(), 0.3);
    b.text(Col::codigo, 1, Col::valores - 2, 3.5, rotulo, sans(7, true), Qt::AlignRight);
    std::array<Element*, 12> el{};
    for (int i = 0; i < 12; ++i)
        el[size_t(i)] = &b.text(Col::valores + i * Col::largura, 1, Col::largura, 3.5, {}, f, Qt::AlignRight);
    b.beforePrint = [this, el, nivel](Band&) {
        for (int i = 0; i < 12; ++i) {
            el[size_t(i)]->text = somas_[nivel][size_t(i)].format(kMascaraMoeda);
            // The star ties the transfers column to the note under the grand total. It appears on
            // total lines only, never on the details.
            if (i == 4)
                el[size_t(i)]->text += QLatin1Char('*');
        }
        // Copied before afterPrint clears the level, or the grand total would be lost to callers.
        if (nivel == Geral)
            impresso_ = somas_[Geral];
    };
    // Must stay after the print: clearing in beforePrint would work only once the texts were set,
    // and the next group has to start from zero.
    b.afterPrint = [this, nivel](Band&) { somas_[nivel] = {}; };
    return b;
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 3.8;
    const Font f = sans(6);
    Element* codigo = &d.text(Col::codigo, 0, Col::valores - 1, 3.5, {}, f);
    std::array<Element*, 12> el{};
    for (int i = 0; i < 12; ++i)
        el[size_t(i)] = &d.text(Col::valores + i * Col::largura, 0, Col::largura, 3.5, {}, f, Qt::AlignRight);
    d.beforePrint = [this, codigo, el](Band&) {
        const Row& r = row();
        codigo->text = adaptador_->codigo(r);
        const Valores v = adaptador_->valores(r);
        for (int i = 0; i < 12; ++i) {
            el[size_t(i)]->text = v[size_t(i)].format(kMascaraMoeda);
            // The line is added to action, organ, power and grand total together, so no footer has
            // to carry its sum upwards and clearing one level leaves the others intact.
            for (auto& nivel : somas_)
                nivel[size_t(i)] += v[size_t(i)];
        }
        remanejamento_ += adaptador_->remanejamentoRecebido(r);
    };
}

void TQr_Emi_AnexoIII_DemonstrativoExecOrcGeral::montarResumo()
{
    Band& s = rodape(summary, QStringLiteral("Total Geral dos Poderes"), Geral);
    s.name = QStringLiteral("SummaryBand1");
    const Font b = sans(7, true);
    s.text(Col::codigo, 6, 80, 4, QStringLiteral("* Total do Remanejamento R$"), b);
    Element* reman = &s.text(80, 6, 30, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 12);
    // rodape has already installed a callback that fills the twelve totals and keeps the grand
    // total. Assigning a new one replaces it, so the old one is copied and called first.
    auto antes = s.beforePrint;
    s.beforePrint = [this, antes, reman](Band& band) {
        antes(band);
        reman->text = remanejamento_.format(kMascaraMoeda);
    };
}

} // namespace tavrin
