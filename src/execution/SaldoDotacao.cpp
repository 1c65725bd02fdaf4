/*
 * Works out what is still free in one appropriation by running two queries on datasets of the data
 * modules. The reservations are read first and summed row by row; the movements then come back as
 * a row of totals, from which the balance is put together. Both queries take the same seven-part
 * key, and each dataset is closed again once opened, even when an exception leaves the function.
 */
#include "execution/SaldoDotacao.h"

#include "db/DbError.h"
#include "execution/TdmGrupos.h"
#include "treasury/TdmFinanceiroAux.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlReservas = QStringLiteral(R"(
select * from tbReservaOrc
 where orgao = :orgao and funcao = :funcao and subfuncao = :subfuncao and programa = :programa
   and acao = :acao and ndesp = :ndesp and fonte = :fonte)");

// Closes the dataset on every way out.
struct Fechar {
    db::Dataset& ds;
    ~Fechar() { ds.close(); }
};

} // namespace

Currency SaldoDotacao(const QString& orgao, const QString& funcao, const QString& subfuncao, const QString& programa,
                      const QString& acao, const QString& ndesp, const QString& fonte, const QString& competencia,
                      const QString& data)
{
    auto grupos = TdmGrupos::criar();
    auto aux = TdmFinanceiroAux::criar();
    const db::Params chave{{"orgao", orgao}, {"funcao", funcao}, {"subfuncao", subfuncao}, {"programa", programa},
                           {"acao", acao}, {"ndesp", ndesp}, {"fonte", fonte}};

    db::Dataset& g = grupos->cdsGroupSaldoDotacao;
    g.close();
    g.clearParams();
    const bool comData = !data.trimmed().isEmpty();
    g.setCommandText(SqlSaldoDotacao(comData));
    for (const auto& [nome, valor] : chave) g.setParam(nome, valor);
    // The competência is MMAAAA, so "122021" gives the year "2021".
    g.setParam(QStringLiteral("ano"), competencia.mid(2, 4));
    g.setParam(QStringLiteral("competencia"), competencia);
    if (comData) {
        const QDate d = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
        // An unreadable date ends the call here, before either query is opened.
        if (!d.isValid()) throw db::DbError(QStringLiteral("Data inválida: %1").arg(data));
        g.setParam(QStringLiteral("data"), d);
    }

    db::Dataset& r = aux->cdsTBReservaOrcAux;
    r.close();
    r.clearParams();
    r.setCommandText(kSqlReservas);
    for (const auto& [nome, valor] : chave) r.setParam(nome, valor);
    Currency reservado;
    {
        // The guard ends with this block, so r is closed before g is opened.
        Fechar f{r};
        r.open();
        for (r.first(); !r.eof(); r.next())
            reservado = reservado + r.value(QStringLiteral("VALORRESERVA")).asCurrency()
                        - r.value(QStringLiteral("VALORLIBERADO")).asCurrency();
    }

    Fechar f{g};
    g.open();
    auto v = [&g](const char* c) { return g.value(QString::fromLatin1(c)).asCurrency(); };
    // Without a row there are no amounts to read, and 70 in open reservations gives -70.
    if (g.isEmpty()) return Currency() - reservado;
    // Law 1000, supplement 200, annulled 50, committed 300 with 20 annulled, reserved 70: 1000 +
    // 200 - 50 - (300 - 20) - 70 = 800.
    return v("VL_LEIATUAL") + v("VALOR_SUP") + v("VALOR_ESP") + v("VALOR_EXT") + v("VALOR_REMANDEB")
           - (v("VALOR_ANU") + v("VALOR_REMANCRED")) - (v("VL_EMP") - v("VL_ANUEMP")) - reservado;
}

} // namespace tavrin
