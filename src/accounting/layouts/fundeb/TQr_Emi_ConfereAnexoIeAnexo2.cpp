/*
 * Lays out a two-column statement, month and up to the month, grouped by type and, within a type,
 * by SIT. The constructor builds the bands once and attaches handlers to them. At print time the
 * headings clear their group's sums, the detail band adds the row, and the footers format the
 * result. Type and SIT sums live for one group, while the revenue and expense totals run on from
 * reportStart. The scheme rests on the order of the query, since the revenue has to be summed
 * before the expense footer prints it.
 */
#include "accounting/layouts/fundeb/TQr_Emi_ConfereAnexoIeAnexo2.h"

#include "accounting/layouts/fundeb/TipoDaLinha.h"
#include "report/DbRowSources.h"

#include <array>

namespace tavrin {

using namespace report;

namespace {

// TIPO and SIT lead the order because the groups break on them: rows out of order would split a
// group into several headings with partial totals. TIPO also brings "0001" ahead of "0002", whose
// footer prints the totals of both.
const QString kSqlLinhasRel01 = QStringLiteral(R"(
select * from TBREL01 where REL = :rel and OPERADOR = :operador order by TIPO, SIT, REFERENCIA2)");

// Trimmed so that a code padded with blanks still equals the three-character codes of kLegendas.
// The group key and the heading both read SIT through here and so cannot disagree.
QString sitDe(const Row& r)
{
    return r[QStringLiteral("SIT")].asString().trimmed();
}

// A type outside these four gives a null string, so its heading prints blank, though its rows
// still enter the type and SIT sums.
QString legendaTipo(const QString& tipo)
{
    if (tipo == u"0001")
        return QStringLiteral("Receitas ");
    if (tipo == u"0002")
        return QStringLiteral("Despesas");
    if (tipo == u"0003")
        return QStringLiteral("Receitas das demais Contas (Fonte: 112, 113, 114 e 115) - Exceto a conta do FUNDEB");
    if (tipo == u"0004")
        return QStringLiteral("Despesas das demais Contas (Fontes: 112, 113, 114 e 115) - Exceto a conta do FUNDEB");
    return {};
}

// One SIT code with its heading. The receita flag picks the list that numeral is appended to, so
// it matters only where numeral is not null; codes "001" to "100" have null and leave both lists
// alone.
struct LegendaSit {
    const char* sit;
    const char* legenda;
    const char* numeral; // appended to a list of the other accounts' groups
    bool receita;
};
// The printed statement that others compare against: its captions stand as
// they have always printed, "1159" of SIT 102 included.
const LegendaSit kLegendas[] = {
    {"001", "Receitas Orçamentárias I", nullptr, true},
    {"002", "Transferências Financeiras Recebidas II", nullptr, true},
    {"003", "Receitas Extraorçamentárias III", nullptr, true},
    {"004", "Saldo Anterior IV", nullptr, true},
    {"005", "Totalizações das Receitas V = I + II + III + IV", nullptr, true},
    {"006", "Despesas Orçamentárias VI", nullptr, false},
    {"007", "Transferências Financeiras Concedidas VII", nullptr, false},
    {"008", "Despesa Extraorçamentárias VIII", nullptr, false},
    {"009", "Saldo Seguinte IX", nullptr, false},
    {"100", "Totalizações das Despesas X = I + II + III + IV", nullptr, false},
    {"101", "Receitas Orçamentárias (Demais contas - Fontes: 112, 113, 114 e 115 - Exceto a conta do FUNDEB) XI",
     " XI +", true},
    {"102",
     "Transferências Financeiras Recebidas (Demais contas - Fontes: 112, 113, 114 e 1159 - Exceto a conta do FUNDEB) "
     "XII",
     " XII +", true},
    {"103", "Receitas Extraorçamentárias (Demais contas - Fontes: 112, 113, 114 e 115 - Exceto a conta do FUNDEB) XIII",
     " XIII +", true},
    {"106", "Despesas Orçamentárias (Demais contas - Fontes: 112, 113, 114 e 115 - Exceto a conta do FUNDEB) XV",
     " XV +", false},
    {"107",
     "Transferência Financeiras Concedidas (Demais contas - Fontes: 112, 113, 114 e 115 - Exceto a conta do FUNDEB) "
     "XVI",
     " XVI +", false},
    {"108", "Despesa Extraorçamentárias (Demais contas - Fontes: 112, 113, 114 e 115 - Exceto a conta do FUNDEB) XVII",
     " XVII +", false},
};

} // namespace

// The values are bound by name, so the names given here must match the :rel and :operador
// placeholders of the SQL text.
std::shared_ptr<MemoryRowSource> consultaConfereAnexoIeAnexo2(db::Database& banco, const QString& rel,
                                                              const QString& operador)
{
    return queryRows(banco, kSqlLinhasRel01, {{"rel", rel}, {"operador", operador}});
}

// The type group is added before the SIT group because the order of the addGroup calls sets the
// nesting: type outside, SIT inside.
TQr_Emi_ConfereAnexoIeAnexo2::TQr_Emi_ConfereAnexoIeAnexo2() : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_ConfereAnexoIeAnexo2");
    montarCabecalhoColunas();
    montarGrupoTipo();
    montarGrupoSit();
    montarDetalhe();
    montarResumo();
}

// Without this a second run of the same object would add to the grand totals of the first and
// lengthen its lists of numerals. Nothing clears the totals at the end, which is what lets the
// public getters be read after printing.
void TQr_Emi_ConfereAnexoIeAnexo2::reportStart()
{
    receita_ = despesa_ = tipo_ = sit_ = {};
    numeraisReceita_.clear();
    numeraisDespesa_.clear();
}

void TQr_Emi_ConfereAnexoIeAnexo2::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    h.frame(0, 0, page.contentWidth(), 10);
    h.text(Col::codigo + 1, 3, 30, 4, QStringLiteral("Códigos"), f);
    h.text(Col::descricao, 3, 80, 4, QStringLiteral("Descrição"), f);
    // Spans both amount columns: they start at 120 and 155 and are 35 wide, so twice the width
    // covers 120 to 190.
    h.text(Col::mes, 0.5, 2 * Col::largura, 4, QStringLiteral(" Receitas e Despesas"), f, Qt::AlignHCenter);
    h.text(Col::mes, 5, Col::largura, 4, QStringLiteral("Valor Mês ( a )"), f, Qt::AlignRight);
    // One unit narrower than the column, so the right-aligned text ends at 155 + 34 = 189. The
    // amounts below use the same width and line up with it.
    h.text(Col::ateMes, 5, Col::largura - 1, 4, QStringLiteral("Valor até Mês (b)"), f, Qt::AlignRight);
}

// Builds the outer group. The elements are created once and the handlers keep pointers to them, so
// a footer must set again whatever the footer of an earlier group changed.
void TQr_Emi_ConfereAnexoIeAnexo2::montarGrupoTipo()
{
    Group& g = addGroup([](const Row& r) { return tipoDaLinha(r); });
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup1");
    h.height = 6;
    Element* legenda = &h.text(0, 1, page.contentWidth(), 4.5, {}, sans(8, true));
    h.beforePrint = [this, legenda](Band&) {
        legenda->text = legendaTipo(tipoDaLinha(row()));
        // Cleared ahead of the group's rows, so the footer shows this type alone; receita_ and
        // despesa_ are left running.
        tipo_ = {};
    };

    const Font b = sans(7, true);
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand3");
    f.line(0, 0.5, page.contentWidth(), 0.5);
    Element* legendaTotal = &f.text(0, 1.5, Col::mes - 2, 4, {}, b);
    Element* mes = &f.text(Col::mes, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* ateMes = &f.text(Col::ateMes, 1.5, Col::largura - 1, 4, {}, b, Qt::AlignRight);
    // The grand totals, shown under the expense group only.
    std::vector<Element*> bloco;
    // The block lies between 9 and 21, beyond the usual footer height of 8, so it needs the height
    // of 25 set for type "0002".
    bloco.push_back(&f.line(0, 9, page.contentWidth(), 9));
    bloco.push_back(&f.text(Col::descricao, 11, 80, 4, QStringLiteral("Total das Receitas  (V)"), b));
    bloco.push_back(&f.text(Col::descricao, 17, 80, 4, QStringLiteral("Total das Despesa  (X) "), b));
    Element* recMes = &f.text(Col::mes, 11, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* recAte = &f.text(Col::ateMes, 11, Col::largura - 1, 4, {}, b, Qt::AlignRight);
    Element* despMes = &f.text(Col::mes, 17, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* despAte = &f.text(Col::ateMes, 17, Col::largura - 1, 4, {}, b, Qt::AlignRight);
    bloco.insert(bloco.end(), {recMes, recAte, despMes, despAte});
    f.beforePrint = [=, this](Band& band) {
        // Back to the short form first: a footer printed after the one of "0002" would otherwise
        // keep its height and its visible block.
        band.height = 8;
        for (Element* e : bloco)
            e->visible = false;
        mes->text = tipo_[0].format(kMascaraMoeda);
        ateMes->text = tipo_[1].format(kMascaraMoeda);
        // The footer takes the type from the current row, so row() must still stand on the group
        // being closed.
        const QString tipo = tipoDaLinha(row());
        if (tipo == u"0001") {
            legendaTotal->text = QStringLiteral("Total das Receitas V = I + II + III + IV");
        } else if (tipo == u"0002") {
            legendaTotal->text = QStringLiteral("Total das Despesas X = VI + VII + VIII + IX");
            band.height = 25;
            for (Element* e : bloco)
                e->visible = true;
            const QString brancos = QStringLiteral(" ");
            // Type "0001" sorts first, so receita_ is complete by now, or zero if there were no
            // revenue rows. Without rows of type "0002" this block is not printed at all.
            recMes->text = brancos + receita_[0].format(kMascaraMoeda);
            recAte->text = brancos + receita_[1].format(kMascaraMoeda);
            despMes->text = brancos + despesa_[0].format(kMascaraMoeda);
            despAte->text = brancos + despesa_[1].format(kMascaraMoeda);
        } else {
            // The lists lose their trailing " +" (each time, as they always have).
            numeraisReceita_.chop(2);
            numeraisDespesa_.chop(2);
            // With SIT "101", "102" and "103" printed, the list " XI + XII + XIII +" loses its
            // last two characters and the caption of "0003" ends in "XIV = XI + XII + XIII". A
            // type outside the four also takes the revenue caption.
            legendaTotal->text = tipo == u"0004"
                                     ? QStringLiteral("Total das Despesas (Demais contas) XVIII =") + numeraisDespesa_
                                     : QStringLiteral("Total das Receitas (Demais contas) XIV =") + numeraisReceita_;
        }
    };
}

void TQr_Emi_ConfereAnexoIeAnexo2::montarGrupoSit()
{
    // The type is part of the key: SIT "001" gives "0001001" under "0001" and "0002001" under
    // "0002", so equal codes of neighbouring types do not run together.
    Group& g = addGroup([](const Row& r) { return tipoDaLinha(r) + sitDe(r); });
    Band& h = g.header;
    h.name = QStringLiteral("QRGroup2");
    h.height = 5.5;
    Element* legenda = &h.text(2, 1, page.contentWidth() - 2, 4, {}, sans(7, true));
    h.beforePrint = [this, legenda](Band&) {
        sit_ = {};
        const QString sit = sitDe(row());
        // A code not in the table keeps the caption the previous heading left.
        for (const LegendaSit& l : kLegendas) {
            // The codes of the table are distinct, so at most one entry matches. A code entered
            // twice would append two numerals.
            if (sit != QLatin1String(l.sit))
                continue;
            legenda->text = QString::fromUtf8(l.legenda);
            // The list grows as the headings print: "101" and then "102" make " XI + XII +". A SIT
            // without rows has no heading, so its numeral stays out of the total's caption.
            if (l.numeral)
                (l.receita ? numeraisReceita_ : numeraisDespesa_) += QLatin1String(l.numeral);
        }
    };

    const Font b = sans(7, true);
    Band& f = g.footer;
    f.name = QStringLiteral("QRBand2");
    f.height = 6;
    f.line(Col::mes, 0.5, page.contentWidth(), 0.5);
    f.text(Col::descricao, 1.2, 80, 4, QStringLiteral("Total  R$"), b, Qt::AlignRight);
    Element* mes = &f.text(Col::mes, 1.2, Col::largura, 4, {}, b, Qt::AlignRight);
    Element* ateMes = &f.text(Col::ateMes, 1.2, Col::largura - 1, 4, {}, b, Qt::AlignRight);
    f.beforePrint = [this, mes, ateMes](Band&) {
        mes->text = sit_[0].format(kMascaraMoeda);
        ateMes->text = sit_[1].format(kMascaraMoeda);
    };
}

void TQr_Emi_ConfereAnexoIeAnexo2::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.5;
    const Font f = sans(7);
    d.expression(
        Col::codigo + 1, 0, 30, 4, [this] { return row()[QStringLiteral("REFERENCIA2")].asString().trimmed(); }, f);
    d.expression(
         Col::descricao, 0, Col::mes - Col::descricao - 1, 4,
         [this] {
             const QString desc0 = row()[QStringLiteral("DESC0")].asString().trimmed();
             const QString desc1 = row()[QStringLiteral("DESC1")].asString().trimmed();
             // DESC0 "A" with DESC1 "B" prints "A (B)"; without DESC1 no empty parentheses are
             // left behind.
             return desc1.isEmpty() ? desc0 : desc0 + QStringLiteral(" (") + desc1 + u')';
         },
         f)
        .named(QStringLiteral("sDescricao"))
        .wrapped();
    d.field(Col::mes, 0, Col::largura, 4, QStringLiteral("VALOR01"), kMascaraMoeda, f, Qt::AlignRight);
    d.field(Col::ateMes, 0, Col::largura - 1, 4, QStringLiteral("VALOR02"), kMascaraMoeda, f, Qt::AlignRight);
    // Feeds all the sums as the row is about to print, ahead of the footers that show them. With
    // 100 in SIT "001" and 50 in SIT "002", both of type "0001", sit_ holds 100 and then 50, while
    // tipo_ and receita_ reach 150. Types "0003" and "0004" enter neither grand total.
    d.beforePrint = [this](Band&) {
        const Par v{row().currency(QStringLiteral("VALOR01")), row().currency(QStringLiteral("VALOR02"))};
        const QString tipo = tipoDaLinha(row());
        for (int i = 0; i < 2; ++i) {
            sit_[i] += v[i];
            tipo_[i] += v[i];
            if (tipo == u"0001")
                receita_[i] += v[i];
            else if (tipo == u"0002")
                despesa_[i] += v[i];
        }
    };
}

// The summary holds the signature block alone, since the grand totals already belong to the footer
// of type "0002".
void TQr_Emi_ConfereAnexoIeAnexo2::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 4;
    frame.addSignatureBlock(s, 4);
}

} // namespace tavrin
