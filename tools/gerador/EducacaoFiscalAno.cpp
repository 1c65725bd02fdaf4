/*
 * Adds December reconciliation material to the bank accounts already in the year's model. It walks
 * the model's banks, keyed by group and fonte, passes over those whose fonte the education annex
 * does not use, marks the others in TBPCONTAS and gives each marked account three TBCONCILIACAO
 * rows. All writes run in the caller's transaction, and the rows inserted are tallied in the
 * summary.
 */
#include "EducacaoFiscalAno.h"

#include "GeradorAno.h"
#include "Sorteio.h"

#include "db/Database.h"

#include <QDate>

namespace tavrin::gerador {

void gravarEducacaoFiscal(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                          ResumoGeracao& r)
{
    Sorteio s(semente ^ 0xED0CA7A0F1ULL);
    const QString dezembro = QStringLiteral("12%1").arg(m.ano);
    const QDate dia(m.ano, 12, 31);
    // Read once, then counted up in memory for each row; an empty table gives 0, so its first row
    // takes code 1.
    std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCONCILIACAO"), {}, &t).asInteger();
    for (const auto& [chave, conta] : m.contaBanco) {
        const QString& fonte = chave.second;
        const int especial = fonte == u"112" || fonte == u"113" ? 1 : fonte == u"190" ? 9 : 0;
        if (!especial)
            continue;
        banco.execute(QStringLiteral("update TBPCONTAS set TPESPECIAL = :e where CODIGO = :c"),
                      {{"e", especial}, {"c", conta}}, &t);
        // The statement's balance, an entry the bank has not seen and one
        // the accounts have not, each dated in December as the window asks.
        // The statement's balance is a marker of no value of its own.
        for (const char* tipo : {"1", "2", "4"}) {
            // Drawn for kind 1 too, though that row is written with a zero value: skipping the
            // draw there would change every later value of the same seed.
            const Currency valor = s.centavos(1000, 500000);
            banco.execute(QStringLiteral("insert into TBCONCILIACAO (CODIGO, PCONTAS, TIPO, DESCRICAO, "
                                         "DTCONCILIACAO, DTDOCUMENTO, VALOR, MMAA, DATACAD, OPERADOR) values (:codigo, "
                                         ":conta, :tipo, 'PENDENCIA DE CONCILIACAO', :dia, :dia, :valor, :mmaa, :dia, "
                                         ":operador)"),
                          {{"codigo", ++codigo},
                           {"conta", conta},
                           {"tipo", QString::fromLatin1(tipo)},
                           {"dia", dia},
                           {"valor", *tipo == '1' ? Currency() : valor},
                           {"mmaa", dezembro},
                           {"operador", m.operador}},
                          &t);
            r.linhasPorTabela[QStringLiteral("TBCONCILIACAO")] += 1;
            r.linhas += 1;
        }
    }
}

} // namespace tavrin::gerador
