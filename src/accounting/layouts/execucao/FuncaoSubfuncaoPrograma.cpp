/*
 * Builds the operator's rows of one report code from the commitments. The action types are read
 * first into a map; then each commitment, joined to its appropriation, gets one amount, gross or
 * paid as asked, and one value column, and is added to three rows kept in memory. LinhasRel01
 * gathers those rows during the loop and receives the database only in the final call, so nothing
 * is stored before the last commitment has been read.
 */
#include "accounting/layouts/execucao/FuncaoSubfuncaoPrograma.h"

#include "core/Funcoes.h"
#include "db/Query.h"
#include "planning/DemonstrativosLOA.h"
#include "planning/LinhasRel01.h"

#include <QHash>

namespace tavrin {

namespace {

// One row per commitment: its annulments and its payments of the period are
// summed in grouped sub-selects joined on the number, so neither a second
// payment nor an annulment repeats the commitment. %1 the commitment's
// date test, %2 the payments' date test.
const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, d.OV, d.FS, e.VALOR,
       coalesce(a.ANULADO, 0) ANULADO, coalesce(c.PAGO, 0) PAGO
  from TBEMPENHO e
  join TBLOADESPESAS d on e.ORGAO = d.ORGAO and e.FUNCAO = d.FUNCAO and e.SUBFUNCAO = d.SUBFUNCAO
   and e.PROGRAMA = d.PROGRAMA and e.ACAO = d.ACAO and e.NDESP = d.NDESP and e.FONTE = d.FONTE
   and e.ANOLOA = d.ANOLOA
  left join (select EMPENHO, sum(VALOR) ANULADO from TBESTORNOEMP group by EMPENHO) a on a.EMPENHO = e.NEMP
  left join (select NEMP, sum(case when TPLANCAMENTO = 1 then VL_EMP else -VL_EMP end) PAGO from TBCAIXA
              where RD = 2 and OE = 1 and NEMP is not null and TPLANCAMENTO in (1, 2) %2
              group by NEMP) c on c.NEMP = e.NEMP
 where 1 = 1 %1
 order by e.NEMP)");

const QString kSqlTiposAcao = QStringLiteral("select CODIGO, TIPO from TBACAO");

} // namespace

int GerarFuncaoSubfuncaoPrograma(db::Database& banco, int periodo, const QString& relatorio, int valor,
                                 const QString& competencia, const QString& operador)
{
    // The competência starts with the month, so "032021" gives 3. Text that is no number gives 0,
    // which no month equals or precedes.
    const int mes = competencia.left(2).toInt();
    QString dataEmpenho, dataPagamento;
    // At most one of the two tests is filled. With 1 or 2 the payments are summed whatever their
    // date; with 3 or 4 every commitment is read, and one without payments in the period brings
    // PAGO 0. Any other periodo leaves both empty and no date is tested.
    switch (periodo) {
    case 1:
        dataEmpenho = QStringLiteral(" and extract(month from e.DATA) <= :mes");
        break;
    case 2:
        dataEmpenho = QStringLiteral(" and extract(month from e.DATA) = :mes");
        break;
    case 3:
        dataPagamento = QStringLiteral(" and extract(month from DATAMOV) <= :mes");
        break;
    case 4:
        dataPagamento = QStringLiteral(" and extract(month from DATAMOV) = :mes");
        break;
    }

    // Read once, so that no commitment needs a query for its action. An action absent from the map
    // yields an empty type below.
    QHash<QString, QString> tipos;
    {
        db::Query q(banco);
        q.setSql(kSqlTiposAcao);
        q.open();
        for (; !q.eof(); q.next())
            tipos.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    }

    LinhasRel01 linhas;
    db::Query q(banco);
    q.setSql(kSqlEmpenhos.arg(dataEmpenho, dataPagamento));
    // The statement names :mes only when one of the date tests was put in, so the parameter is
    // bound only then.
    if (!dataEmpenho.isEmpty() || !dataPagamento.isEmpty())
        q.bind(QStringLiteral("mes"), mes);
    q.open();
    for (; !q.eof(); q.next()) {
        auto t = [&](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
        // A commitment of 1000,00 with 200,00 annulled counts 800,00 when valor is 1; otherwise
        // only its payments net of reversals count. The coalesce in the statement keeps both
        // operands from being null.
        const Currency montante =
            valor == 1 ? q.field(QStringLiteral("VALOR")).asCurrency() - q.field(QStringLiteral("ANULADO")).asCurrency()
                       : q.field(QStringLiteral("PAGO")).asCurrency();
        const QString funcao = t("FUNCAO"), subfuncao = t("SUBFUNCAO"), programa = t("PROGRAMA");
        QString coluna = colunaProjetoAtividade(programa, tipos.value(t("ACAO")));
        // The remainder is settled before the report code is looked at, so a commitment that
        // belongs there stays in VALOR03 whatever its OV or FS.
        if (coluna != QLatin1String("VALOR03")) {
            // A class outside the two, or another report code, creates the rows and adds nothing.
            auto classe = [](const QString& v, const char* primeira, const char* segunda) {
                return v == QLatin1String(primeira)  ? QStringLiteral("VALOR01")
                       : v == QLatin1String(segunda) ? QStringLiteral("VALOR02")
                                                     : QString();
            };
            if (relatorio == QLatin1String("133"))
                coluna = classe(t("OV"), "O", "V");
            else if (relatorio == QLatin1String("134"))
                coluna = classe(t("FS"), "F", "S");
            else if (relatorio != QLatin1String("132"))
                coluna.clear();
        }
        // The same amount goes to all three levels. Function 12, subfunction 361, programme 0005
        // feed 12|666|6666, 12|361|6666 and 12|361|0005, so a reader must sum one level only.
        const struct {
            int nivel;
            QString subfuncao, programa;
        } niveis[] = {{1, QStringLiteral("666"), QStringLiteral("6666")},
                      {2, subfuncao, QStringLiteral("6666")},
                      {3, subfuncao, programa}};
        for (const auto& n : niveis) {
            bool nova = false;
            auto& l = linhas.obter(QStringList{funcao, n.subfuncao, n.programa}.join(u'|'), &nova);
            // The identifying texts are written once, when the key first appears; later
            // commitments of the same key only add.
            if (nova) {
                l[QStringLiteral("TIPO")] = QStringLiteral("0000");
                l[QStringLiteral("SIT")] = CompletarZeros(n.nivel, 3);
                l[QStringLiteral("FUNCAO")] = funcao;
                l[QStringLiteral("SUBFUNCAO")] = n.subfuncao;
                l[QStringLiteral("PROGRAMA")] = n.programa;
            }
            if (!coluna.isEmpty())
                LinhasRel01::somar(l, coluna, montante);
        }
    }
    linhas.gravar(banco, relatorio, operador);
    return 0;
}

} // namespace tavrin
