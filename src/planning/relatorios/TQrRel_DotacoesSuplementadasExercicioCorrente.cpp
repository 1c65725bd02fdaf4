/*
 * Lists the appropriations that have decrees, with their initial value, updated value and
 * percentage supplemented. consultaDotacoesSuplementadas runs one query, does the arithmetic row
 * by row and keeps the results in memory; the layout only places those four columns on the page by
 * name. The two are tied by the column names and by the year, which the query takes as a parameter
 * and the layout reads from its own `exercicio`, so both need the same value.
 */
#include "planning/relatorios/TQrRel_DotacoesSuplementadasExercicioCorrente.h"

#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"

namespace tavrin {

using namespace report;

namespace {

// The figures of each appropriation as the appropriation form shows them:
// law value of the exercise year, decrees (type "A" annuls) and
// reallocations (type "S" in, "A" out) of the same seven columns.
const QString kSqlDotacoesSuplementadas = QStringLiteral(R"(
select d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE,
       (select first 1 l.VL_LEIATUAL from TBLOADESPESAS l
         where l.ANOLOA = :ano and l.ORGAO = d.ORGAO and l.FUNCAO = d.FUNCAO and l.SUBFUNCAO = d.SUBFUNCAO
           and l.PROGRAMA = d.PROGRAMA and l.ACAO = d.ACAO and l.NDESP = d.NDESP and l.FONTE = d.FONTE) as P,
       (select sum(case when x.TIPO = 'A' then -x.VALOR else x.VALOR end) from TBDECRETO x
         where x.ORGAO = d.ORGAO and x.FUNCAO = d.FUNCAO and x.SUBFUNCAO = d.SUBFUNCAO and x.PROGRAMA = d.PROGRAMA
           and x.ACAO = d.ACAO and x.NDESP = d.NDESP and x.FONTE = d.FONTE) as DECRETOS,
       (select sum(case r.TIPO when 'S' then r.VALOR when 'A' then -r.VALOR else 0 end) from TBREMANEJAMENTO r
         where r.ORGAO = d.ORGAO and r.FUNCAO = d.FUNCAO and r.SUBFUNCAO = d.SUBFUNCAO and r.PROGRAMA = d.PROGRAMA
           and r.ACAO = d.ACAO and r.NDESP = d.NDESP and r.FONTE = d.FONTE) as REMANEJAMENTOS
  from TBDECRETO d
 group by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE
 order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");

// Left edges of the columns and the right end of the table. The amount columns are 30 apart and
// their cells 29 wide, which leaves a gap of 1.
struct ColSuplementadas {
    static constexpr double classificacao = 0, inicial = 100, atualizada = 130, percentual = 160, fim = 190;
};

} // namespace

// The query groups TBDECRETO by its seven codes, so an appropriation gives one row however many
// decrees it has, and one with reallocations but no decree is not listed. All rows are read before
// the return, so printing needs no open query.
std::shared_ptr<MemoryRowSource> consultaDotacoesSuplementadas(db::Database& banco, const QString& exercicio)
{
    db::Query q(banco);
    q.setSql(kSqlDotacoesSuplementadas);
    q.bind(QStringLiteral("ano"), exercicio);
    q.open();
    auto linhas = std::make_shared<MemoryRowSource>(
        QStringList{QStringLiteral("CLASSIFICACAO"), QStringLiteral("DOTACAO_INICIAL"),
                    QStringLiteral("DOTACAO_ATUALIZADA"), QStringLiteral("PERCENTUAL")});
    for (; !q.eof(); q.next()) {
        QStringList partes;
        // The seven codes are read by position, so they must stay first in the select list and in
        // this order, which is also the order of the caption under "Classificação Orçamentária".
        for (int i = 0; i < 7; ++i)
            partes << q.field(i).asString().trimmed();
        const Currency p = q.field(QStringLiteral("P")).asCurrency();
        const Currency d = p + q.field(QStringLiteral("DECRETOS")).asCurrency() +
                           q.field(QStringLiteral("REMANEJAMENTOS")).asCurrency();
        // A law value of 1000 with decrees of 300 and reallocations of -50 gives 1250, or 125
        // percent, so 25 is shown; a net annulment comes out negative. A zero law value has no
        // percentage to take, so it shows 0 whatever was added.
        const Currency percentual = p == Currency() ? Currency() : d.percentOf(p) - Currency::fromUnits(100);
        // The values follow the order of the column names given to the source above.
        linhas->addRow({partes.join(QLatin1Char('.')), p, d, percentual});
    }
    return linhas;
}

TQrRel_DotacoesSuplementadasExercicioCorrente::TQrRel_DotacoesSuplementadasExercicioCorrente()
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrRel_DotacoesSuplementadasExercicioCorrente");
    frame.dados.tituloRelatorio = QStringLiteral("Relação das dotações suplementadas no exercício corrente");
    frame.pagina->text = QStringLiteral("Página : %1/%2");
    // `exercicio` is read when the run starts, so it can be set after construction but must be set
    // before printing.
    onStart([this] {
        if (frame.segundaLinha)
            frame.segundaLinha->text = QStringLiteral("Exercício: ") + exercicio;
    });
    pageHeader.dateTime(ColSuplementadas::fim - 40, 5, 40, 4, QStringLiteral("dd/MM/yyyy"), sans(8), Qt::AlignRight);
    const Font cab = sans(7, true);
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 10;
    columnHeader.frame(0, 0, ColSuplementadas::fim, 10);
    columnHeader.text(1, 0.5, 98, 4, QStringLiteral("Classificação Orçamentária"), cab);
    columnHeader.text(1, 5, 98, 4, QStringLiteral("órgão.função.subfunção.programa.ação.nat despesa.fonte"), sans(7));
    // This caption spans the three amount columns, from 100 to 190.
    columnHeader.text(ColSuplementadas::inicial, 0.5, ColSuplementadas::fim - ColSuplementadas::inicial, 4,
                      QStringLiteral("Valores R$"), cab, Qt::AlignHCenter);
    columnHeader.text(ColSuplementadas::inicial, 5, 29, 4, QStringLiteral("Dotação Inicial"), cab, Qt::AlignRight);
    columnHeader.text(ColSuplementadas::atualizada, 5, 29, 4, QStringLiteral("Dotação Atualizada"), cab,
                      Qt::AlignRight);
    columnHeader.text(ColSuplementadas::percentual, 5, 29, 4, QStringLiteral("% Suplementado"), cab, Qt::AlignRight);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 4.5;
    detail.field(0, 0.3, 99, 4, QStringLiteral("CLASSIFICACAO"), {}, sans(7));
    detail.field(ColSuplementadas::inicial, 0.3, 29, 4, QStringLiteral("DOTACAO_INICIAL"), QStringLiteral("#,##0.00"),
                 sans(7), Qt::AlignRight);
    detail.field(ColSuplementadas::atualizada, 0.3, 29, 4, QStringLiteral("DOTACAO_ATUALIZADA"),
                 QStringLiteral("#,##0.00"), sans(7), Qt::AlignRight);
    detail.field(ColSuplementadas::percentual, 0.3, 29, 4, QStringLiteral("PERCENTUAL"), QStringLiteral("#,##0.00"),
                 sans(7), Qt::AlignRight);
}

} // namespace tavrin
