/*
 * Prints the stored rows of one report code as an indented tree of functions, subfunctions and
 * programmes. The constructor lays out the bands and keeps pointers to the cells whose text
 * depends on the data; reportStart then names the first two columns from the first row, so the
 * rows have to be set before the report runs. The detail callback tells the level of a row from
 * the marker codes 666 and 6666, and only function rows feed the total that the summary prints.
 */
#include "accounting/layouts/execucao/TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// Each function's row heads its subfunctions, and each subfunction's row its
// programmes, whatever their codes: the descending order alone would put the
// subfunctions above 666 (841 to 847 of the special charges, 781 of road
// transport...) and the programmes above 6666 over their own heading.
const QString kSqlFuncoesSubfuncoes = QStringLiteral(R"(
select r.REL, r.SIT, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.VALOR01, r.VALOR02, r.VALOR03,
       f.DESCR DESCR_FUNCAO, s.DESCR DESCR_SUBFUNCAO, p.DESCR DESCR_PROGRAMA
  from TBREL01 r
  left join TBFUNCAO f on f.CODIGO = r.FUNCAO
  left join TBSUBFUNCAO s on s.CODIGO = r.SUBFUNCAO
  left join TBPROGRAMA p on p.CODIGO = r.PROGRAMA
 where r.REL = :rel and r.OPERADOR = :operador
 order by r.FUNCAO, case when r.SUBFUNCAO = '666' then 0 else 1 end, r.SUBFUNCAO desc,
          case when r.PROGRAMA = '6666' then 0 else 1 end, r.PROGRAMA desc)");

// Only an exact zero leaves the cell empty.
QString valor(Currency v)
{
    return v.isZero() ? QString() : v.format(kMascaraMoeda);
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaFuncaoSubfuncaoPrograma(db::Database& banco, const QString& rel,
                                                                 const QString& operador)
{
    // Both filters matter: the table holds rows of several codes and operators, and the report
    // takes its column names from the first row alone.
    return queryRows(banco, kSqlFuncoesSubfuncoes,
                     {{QStringLiteral("rel"), rel}, {QStringLiteral("operador"), operador}});
}

TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma::TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma()
    : FramedReport(HeaderVariant::Competencia)
{
    documentName = QStringLiteral("TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma");
    montarCabecalhoColunas();
    montarDetalhe();
    montarResumo();
}

void TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma::reportStart()
{
    // Cleared here so that printing the same object again does not add to the earlier run;
    // impresso_ keeps the last printed total until the next summary.
    total_ = {};
    // The first row's code names the two first columns.
    const Row primeira(rows(), 0);
    const QString rel = primeira.text(QStringLiteral("REL")).trimmed();
    const char* nomes[][2] = {{"Projeto", "Atividade"}, {"Ordinário", "Vinculado"}, {"Fiscal", "Seguridade"}};
    // Code 133 picks the second pair, 134 the third; 132 and any other code fall back to the
    // first.
    const int i = rel == QLatin1String("133") ? 1 : rel == QLatin1String("134") ? 2 : 0;
    titulo1_->text = QString::fromUtf8(nomes[i][0]);
    titulo2_->text = QString::fromUtf8(nomes[i][1]);
}

void TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma::montarCabecalhoColunas()
{
    Band& h = columnHeader;
    h.name = QStringLiteral("ColumnHeaderBand1");
    h.height = 10;
    const Font f = sans(7, true);
    // Left edge of a value column: 98, 121, 144 and 167, the last one ending at 190.
    const auto x = [](int i) { return Col::valores + i * Col::largura; };
    h.text(Col::codigo, 5, 22, 4, QStringLiteral("Código"), f);
    h.text(Col::descricao, 5, 70, 4, QStringLiteral("Descrição"), f);
    h.text(x(0), 0.5, 4 * Col::largura, 4, QStringLiteral("V A L O R E S"), f, Qt::AlignHCenter);
    // The two titles stay empty until reportStart, because the report code is not known while the
    // constructor runs.
    titulo1_ = &h.text(x(0), 5, Col::largura, 4, {}, f, Qt::AlignRight);
    titulo2_ = &h.text(x(1), 5, Col::largura, 4, {}, f, Qt::AlignRight);
    h.text(x(2), 5, Col::largura, 4, QStringLiteral("Especial"), f, Qt::AlignRight);
    h.text(x(3), 5, Col::largura, 4, QStringLiteral("Total"), f, Qt::AlignRight);
    h.line(0, 9.5, page.contentWidth(), 9.5);
}

void TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma::montarDetalhe()
{
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 4.2;
    const Font f = sans(7);
    Element* codigo = &d.text(Col::codigo, 0, 22, 4, {}, f);
    Element* descricao = &d.text(Col::descricao, 0, 73, 4, {}, f);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &d.text(Col::valores + i * Col::largura, 0, Col::largura, 4, {}, f, Qt::AlignRight);
    // The same elements serve every line, so whatever is not rewritten would show the previous
    // row's text; that is why all cells are emptied before any early return.
    d.beforePrint = [this, codigo, descricao, el](Band&) {
        const Row& r = row();
        auto t = [&](const char* c) { return r.text(QLatin1String(c)).trimmed(); };
        for (Element* e : el)
            e->text.clear();
        // Every line writes its own code and description: a row of another
        // shape, or a code missing from its registry, prints them empty.
        codigo->text.clear();
        descricao->text.clear();
        const QString funcao = t("FUNCAO"), subfuncao = t("SUBFUNCAO"), programa = t("PROGRAMA");
        // A row of function 66 prints as an empty line and adds nothing to the total.
        if (funcao == QLatin1String("66"))
            return;
        const Currency v[] = {r.currency(QStringLiteral("VALOR01")), r.currency(QStringLiteral("VALOR02")),
                              r.currency(QStringLiteral("VALOR03"))};
        // Both markers together mean the function itself, 6666 alone the subfunction, neither the
        // programme. Thus 12/666/6666 prints "12", 12/361/6666 prints "12.361" and 12/361/0005
        // prints "12.361.0005".
        const bool nivelFuncao = subfuncao == QLatin1String("666") && programa == QLatin1String("6666");
        if (nivelFuncao) {
            codigo->text = funcao;
            descricao->text = t("DESCR_FUNCAO");
        } else if (subfuncao != QLatin1String("666") && programa == QLatin1String("6666")) {
            codigo->text = funcao + u'.' + subfuncao;
            // One leading space indents a subfunction and three a programme. The null test keeps a
            // missing description wholly empty instead of leaving the indent alone.
            descricao->text = r.isNull(QStringLiteral("DESCR_SUBFUNCAO")) ? QString() : u' ' + t("DESCR_SUBFUNCAO");
        } else if (subfuncao != QLatin1String("666")) {
            codigo->text = funcao + u'.' + subfuncao + u'.' + programa;
            descricao->text =
                r.isNull(QStringLiteral("DESCR_PROGRAMA")) ? QString() : QStringLiteral("   ") + t("DESCR_PROGRAMA");
        } else {
            // Subfunction 666 with a real programme fits no level, so the line stays blank and is
            // left out of the total.
            return;
        }
        for (int i = 0; i < 3; ++i)
            el[size_t(i)]->text = valor(v[i]);
        // The lower levels repeat the function's money: a function of 100,00 split into
        // subfunctions of 60,00 and 40,00 would count 200,00 if those rows were added too. The
        // Total column is therefore filled on function rows only.
        if (nivelFuncao) {
            const Currency soma = v[0] + v[1] + v[2];
            el[3]->text = valor(soma);
            for (int i = 0; i < 3; ++i)
                total_[size_t(i)] += v[i];
            total_[3] += soma;
        }
    };
}

void TQr_Emi_AnexoIA_FuncaoSubfuncaoPrograma::montarResumo()
{
    Band& s = summary;
    s.name = QStringLiteral("SummaryBand1");
    s.height = 7;
    const Font b = sans(7, true);
    s.line(Col::valores, 0.5, page.contentWidth(), 0.5);
    s.text(Col::descricao, 1.5, 70, 4, QStringLiteral("Total  R$"), b, Qt::AlignRight);
    std::array<Element*, 4> el{};
    for (int i = 0; i < 4; ++i)
        el[size_t(i)] = &s.text(Col::valores + i * Col::largura, 1.5, Col::largura, 4, {}, b, Qt::AlignRight);
    frame.addSignatureBlock(s, 8);
    // Prints after the details have been summed. Unlike the detail cells, a zero total is written
    // out, since format is called directly.
    s.beforePrint = [this, el](Band&) {
        for (int i = 0; i < 4; ++i)
            el[size_t(i)]->text = total_[size_t(i)].format(kMascaraMoeda);
        impresso_ = total_;
    };
}

} // namespace tavrin
