/*
 * Writes one row for each of the three years before `m.ano`, with amounts drawn from a seeded
 * source, then sets one percentage in a second table. Both statements run in the caller's
 * transaction. Only the inserted rows are added to the summary, since the update creates none.
 */
#include "SaudeFiscalAno.h"

#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "db/Database.h"

namespace tavrin::gerador {

void gravarSaudeFiscal(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                       ResumoGeracao& r)
{
    // The XOR keeps these draws apart from a source seeded with `semente` itself, while the same
    // seed still repeats them. An extra draw would shift the amounts after it.
    Sorteio s(semente ^ 0x5A0DEA5C12ULL);
    auto conta = [&](const QString& tabela, std::int64_t n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    // The health restos a pagar of the three exercises before the year.
    Insercao rp(banco, t, QStringLiteral("TBEXECUCAO_RP_ASPS"),
                {"EXERCICIO", "VL_MIN_APLIC", "VL_APLIC", "VL_RP_INSCRITO", "VL_RP_INSC_SEM_DISP", "VL_RP_PAGO",
                 "VL_RP_A_PAGAR", "VL_RP_CANC"});
    for (int i = 1; i <= 3; ++i) {
        const Currency minimo = s.centavos(100000000, 300000000);
        const Currency aplicado = s.centavos(minimo.cents() * 9 / 10, minimo.cents() * 13 / 10);
        const Currency inscrito = s.centavos(1000000, 20000000);
        const Currency pago = Currency::fromCents(inscrito.cents() * 6 / 10);
        const Currency cancelado = Currency::fromCents(inscrito.cents() / 10);
        // The unpaid part is found by subtraction, so rounding cannot break the total: 1000005
        // cents split into 600003 paid, 100000 cancelled and 300002 left.
        rp.gravar({QString::number(m.ano - i), minimo, aplicado, inscrito, Currency::fromCents(inscrito.cents() / 20),
                   pago, inscrito - pago - cancelado, cancelado});
    }
    conta(rp.tabela(), rp.linhas());

    banco.execute(QStringLiteral("update TBINFOR_REORGF set PERCENTUAL_SAUDE_LEI_ORG = 15"), {}, &t);
}

} // namespace tavrin::gerador
