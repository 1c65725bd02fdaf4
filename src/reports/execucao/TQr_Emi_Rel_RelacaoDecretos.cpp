/*
 * Prints the credit decree lines of a period decree by decree, with totals per decree and for the
 * whole report. Two arrays of eight amounts, decreto_ and geral_, share one index order: four
 * kinds, then four sources. The detail handler adds the amounts of a line to both, the group
 * footer writes decreto_ and then clears it, and the summary writes geral_. Both bands get their
 * cells from totaisNaBanda and their text from escrever, so the enum, the cell order in the one
 * and the loops in the other must change together.
 */
#include "reports/execucao/TQr_Emi_Rel_RelacaoDecretos.h"

#include "report/DbRowSources.h"
#include "report/Report.h"

namespace tavrin {

using namespace report;

namespace {

// NUMERO must stay the first sort key, because the report groups on it. The scope condition lands
// right after the dates, so it has to be empty or begin with " and ". Both end dates of the period
// are included.
const QString kSqlDecretos = QStringLiteral(R"(
select * from TBDECRETO
 where DATA between :inicio and :fim %1
 order by NUMERO, DATA, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");

// escrever reaches the slots by offset from Sup and SF, which makes each run of four a fixed
// sequence: SF is 4, so SF + 2 is AD, the third source column.
enum { Sup, Esp, Ext, Anu, SF, EA, AD, OC };

} // namespace

ConsultaRelatorio sqlConsultaDecretos(const SelecaoDecretos& s)
{
    db::Params p{{QStringLiteral("inicio"), s.inicio}, {QStringLiteral("fim"), s.fim}};
    // Decree lines have no commitment number: the group scope takes the group's órgãos.
    const QString cond = condicaoEscopo(s.escopo, s.grupoTrabalho, ColunasEscopo::deOrgao(QStringLiteral("ORGAO")), p);
    return {kSqlDecretos.arg(cond), p};
}

std::shared_ptr<MemoryRowSource> consultaDecretos(db::Database& banco, const SelecaoDecretos& s)
{
    const ConsultaRelatorio c = sqlConsultaDecretos(s);
    return queryRows(banco, c.sql, c.params);
}

// The letter must match in capitals after trimming. montarDetalhe tests the same four letters
// again to choose the slot, so a new kind has to be added in both places.
QString tipoDecretoTexto(const QString& tipo)
{
    const QString t = tipo.trimmed();
    if (t == QLatin1String("S"))
        return QStringLiteral("Suplementação");
    if (t == QLatin1String("E"))
        return QStringLiteral("Especial");
    if (t == QLatin1String("X"))
        return QStringLiteral("Extraordinario");
    if (t == QLatin1String("A"))
        return QStringLiteral("Anulação");
    return {};
}

TQr_Emi_Rel_RelacaoDecretos::TQr_Emi_Rel_RelacaoDecretos() : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_RelacaoDecretos");
    montarCabecalhoColunas();
    montarGrupo();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_Rel_RelacaoDecretos::reportStart()
{
    decreto_ = {};
    geral_ = {};
}

void TQr_Emi_Rel_RelacaoDecretos::montarCabecalhoColunas()
{
    const double w = page.contentWidth();
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 11;
    const Font f = sans(7, true);
    h.text(Col::funcional, 5, 58, 4, QStringLiteral("Funcional Programática"), f);
    h.text(Col::tipo, 5, 22, 4, QStringLiteral("Tipo"), f);
    h.text(Col::valor, 5, 25, 4, QStringLiteral("Valor do Decreto"), f, Qt::AlignRight);
    h.text(Col::fontes, 0.5, w - Col::fontes, 4, QStringLiteral("Origem do Recurso Financeiro  -  R$ "), f,
           Qt::AlignHCenter);
    // The titles follow the order SF, EA, AD, OC of the slots and of the detail fields. At 21 per
    // column from 106, they start at 106, 127, 148 and 169.
    const char* titulos[] = {"Superáviti", "Excesso Arrecad.", "Anulação Dotação", "Operação Créd."};
    for (int i = 0; i < 4; ++i)
        h.text(Col::fontes + i * Col::largura, 5, Col::largura, 4, QString::fromUtf8(titulos[i]), f, Qt::AlignRight);
    h.line(0, 10.5, w, 10.5);
}

void TQr_Emi_Rel_RelacaoDecretos::totaisNaBanda(Band& b, double y, const QString& rotuloTotal, Element*& rotulo,
                                                std::array<Element*, 9>& alvo)
{
    const Font f = sans(7, true);
    rotulo = &b.text(Col::funcional, y, Col::valor - Col::funcional, 4, rotuloTotal, f, Qt::AlignRight);
    alvo[0] = &b.text(Col::valor, y, 25, 4, {}, f, Qt::AlignRight);
    for (int i = 0; i < 4; ++i)
        alvo[1 + i] = &b.text(Col::fontes + i * Col::largura, y, Col::largura, 4, {}, f, Qt::AlignRight);
    const char* tipos[] = {"Total da Suplementação R$", "Total do Especial R$", "Total do Extraordinario R$",
                           "Total da Anulação R$"};
    for (int i = 0; i < 4; ++i) {
        const double x = i * 47.5;
        b.text(x, y + 5, 30, 4, QString::fromUtf8(tipos[i]), sans(6, true));
        alvo[5 + i] = &b.text(x + 28, y + 5, 19, 4, {}, sans(6, true), Qt::AlignRight);
    }
}

// Annulments stay out of the total: 500.00 supplementary, 200.00 special and 300.00 annulled give
// 700.00 in cell 0, with the 300.00 only in its own cell. The loops cross over, since the band
// shows sources first while the array holds kinds first.
void TQr_Emi_Rel_RelacaoDecretos::escrever(const std::array<Element*, 9>& alvo, const Totais& t)
{
    alvo[0]->text = (t[Sup] + t[Esp] + t[Ext]).format(report::kMascaraMoeda);
    for (int i = 0; i < 4; ++i)
        alvo[1 + i]->text = t[SF + i].format(report::kMascaraMoeda);
    for (int i = 0; i < 4; ++i)
        alvo[5 + i]->text = t[Sup + i].format(report::kMascaraMoeda);
}

void TQr_Emi_Rel_RelacaoDecretos::montarGrupo()
{
    Group& g = addGroup(QStringLiteral("NUMERO"));
    g.header.name = QStringLiteral("QRGroup2");
    g.header.height = 5;
    Element* linha = &g.header.text(0, 0.5, 150, 4, {}, sans(8, true));
    g.header.beforePrint = [this, linha](Band&) {
        const Row& r = row();
        linha->text = QStringLiteral("Número do Decreto: ") + r.text(QStringLiteral("NUMERO")).trimmed() +
                      QLatin1Char('/') + r.text(QStringLiteral("ANO")).trimmed() + QStringLiteral("   Data: ") +
                      r.text(QStringLiteral("DATA"));
    };
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand2");
    f.height = 11;
    Element* rotulo = nullptr;
    totaisNaBanda(f, 1, {}, rotulo, decretoEl_);
    rotulo->name = QStringLiteral("QRLabel14");
    f.line(0, 0.5, page.contentWidth(), 0.5);
    f.beforePrint = [this, rotulo](Band&) {
        rotulo->text = QStringLiteral("Total do Decreto (") + row().text(QStringLiteral("NUMERO")).trimmed() +
                       QLatin1Char('/') + row().text(QStringLiteral("ANO")).trimmed() + QStringLiteral(") R$");
        escrever(decretoEl_, decreto_);
    };
    f.afterPrint = [this](Band&) { decreto_ = {}; };
}

void TQr_Emi_Rel_RelacaoDecretos::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    Element* funcional = &d.text(Col::funcional, 0, 58, 4, {}, f).named(QStringLiteral("lbFuncional"));
    Element* tipo = &d.text(Col::tipo, 0, 22, 4, {}, f).named(QStringLiteral("lbTipo"));
    d.field(Col::valor, 0, 25, 4, QStringLiteral("VALOR"), report::kMascaraMoeda, f, Qt::AlignRight);
    const char* fontes[] = {"VALOR_SF", "VALOR_EA", "VALOR_AD", "VALOR_OC"};
    for (int i = 0; i < 4; ++i)
        d.field(Col::fontes + i * Col::largura, 0, Col::largura, 4, QString::fromLatin1(fontes[i]),
                report::kMascaraMoeda, f, Qt::AlignRight);
    d.beforePrint = [this, funcional, tipo](Band&) {
        const Row& r = row();
        QStringList partes;
        for (const char* c : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
            partes << r.text(QString::fromLatin1(c)).trimmed();
        funcional->text = partes.join(QLatin1Char('.'));
        const QString t = r.text(QStringLiteral("TIPO")).trimmed();
        // A kind other than S, E, X, A prints blank and adds to no kind.
        tipo->text = tipoDecretoTexto(t);
        const int k = t == QLatin1String("S")   ? Sup
                      : t == QLatin1String("E") ? Esp
                      : t == QLatin1String("X") ? Ext
                      : t == QLatin1String("A") ? Anu
                                                : -1;
        const Currency valor = r.currency(QStringLiteral("VALOR"));
        // A line of unknown kind skips these totals, but its source amounts are still added
        // further down.
        if (k >= 0) {
            decreto_[k] += valor;
            geral_[k] += valor;
        }
        const Currency sf = r.currency(QStringLiteral("VALOR_SF"));
        const Currency ea = r.currency(QStringLiteral("VALOR_EA"));
        const Currency oc = r.currency(QStringLiteral("VALOR_OC"));
        // The appropriation an annulment line frees is the cover of another line, not a source.
        const Currency ad = k == Anu ? Currency() : r.currency(QStringLiteral("VALOR_AD"));
        for (Totais* t2 : {&decreto_, &geral_}) {
            (*t2)[SF] += sf;
            (*t2)[EA] += ea;
            (*t2)[AD] += ad;
            (*t2)[OC] += oc;
        }
    };
}

// The second row of cells starts at 6 and is 4 high, so both rows fit in the height of 11. The
// amounts are read when the band prints, not when it is built.
void TQr_Emi_Rel_RelacaoDecretos::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 11;
    s.line(0, 0.5, page.contentWidth(), 0.5);
    Element* rotulo = nullptr;
    totaisNaBanda(s, 1, QStringLiteral("Total Geral dos Decretos R$"), rotulo, geralEl_);
    frame.addSignatureBlock(s, 13);
    s.beforePrint = [this](Band&) { escrever(geralEl_, geral_); };
}

} // namespace tavrin
