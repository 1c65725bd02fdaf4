/*
 * Writes restos a pagar inscribed in the two previous exercises, with cancellations, a
 * liquidation, payments and a reversal of them, then the year's capital revenue, and last the
 * opening balances of 1 January. gravarRestosFiscais fills the restos tables and adds its payments
 * and receipts to TBCAIXA; gravarAberturasPatrimoniais sums what TBRESTOSAPG and TBCAIXA hold by
 * then and turns the sums into openings, so it has to run after the former and after the year's
 * payments and tax receipts. Both number their cash rows in memory from the highest CODIGO and ID
 * read beforehand, so no other writer of TBCAIXA may come in between.
 */
#include "RestosFiscaisAno.h"
#include "CadastrosAno.h"
#include "DocumentosCaixaAno.h"
#include "DocumentosDespesaAno.h"

#include "CodigosReceitaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

namespace tavrin::gerador {

namespace {

// These órgão codes are compared with TBLOADESPESAS.ORGAO: one without a budget line in the year
// gets no resto. kLegislativo also decides who the chamber's intra-budget resto is owed to.
const QString kLegislativo = QStringLiteral("01001");
const QString kExecutivo = QStringLiteral("02001");
const QString kExecutivo2 = QStringLiteral("02002");
// Besides being the nature stored on the resto, kIntra and kConsumo choose its creditor and the
// text of its history. Both are ten digits long, and the openings below read the element at digits
// 5 and 6: 39 here, 30 for kConsumo.
const QString kIntra = QStringLiteral("3391390000");
const QString kConsumo = QStringLiteral("3390300000");

// One resto to write. Its movements are not described here: they hang on the position of the entry
// in the list, through the switch at the end of the loop.
struct RestoFiscal {
    QString orgao;
    // The work group gives the millions of the commitment number and picks the bank account the
    // payments leave from.
    int grupo;
    int anosAntes; // 2: inscribed two exercises back, 1: the previous one
    QString ndesp;
    // The balance already liquidated at inscription and the one not yet liquidated; their sum is
    // stored as the committed value, so 800000 and 300000 make a commitment of 11000.00.
    std::int64_t processado, naoProcessado; // cents
};

} // namespace

// Needs the year's budget lines, creditors and accounts in place. Amounts and days are drawn from
// one source in the order of the calls, so adding, removing or swapping a call changes the rows
// that follow it for the same seed.
void gravarRestosFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                         ResumoGeracao& r)
{
    // A source of its own, derived from the seed: what is drawn here takes nothing from the
    // sequences of the other registries, which stay the same when this function changes.
    Sorteio s(semente ^ 0x7E5705A9A6ULL);
    const QString ano = QString::number(m.ano);
    // Adds to the table's count and to the total together, so that the two stay in step.
    auto conta = [&](const QString& tabela, int n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    // Days stop at 28 so that the date exists in February too, before it is moved to a working
    // day.
    auto dia = [&](int mes) { return proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(1, 28))), true); };
    // Taken from the date after its move to a working day, so MMAA agrees with the stored date
    // even when the move crosses into the next month.
    auto competencia = [&](const QDate& d) { return Competencia(d.month(), d.year()).mmaaaa(); };
    // IDs after every row written so far, as the fiscal revenue numbers its own.
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    // Increments before answering, so that `id` is left holding the number just given out; pagar
    // relies on this to remember the row of a payment.
    auto proximoId = [&] { return ++id; };
    // Read once and then counted up in memory by the payments and the capital receipts alike,
    // which share it so that their codes cannot collide.
    std::int64_t codigoCaixa =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    // A purchase is owed to a firm; an intra-budget service to another unit
    // of the city: the chamber's to the prefeitura, the executive's to the
    // pension fund (the prefeitura when there is none).
    const Credor& fornecedor = fornecedorDeMateriais(m);
    // The return type is spelled out to hand back a reference into `m`; left to deduction, the
    // lambda would answer a copy.
    const auto credorIntra = [&m](const QString& orgao) -> const Credor& {
        const QString ug =
            orgao != kLegislativo && m.credorDaUg.count(kUgPrevidencia) ? kUgPrevidencia : m.ugDoGrupo(2);
        // A unit without a creditor of its own falls back to the first one of the model, so the
        // list of creditors must not be empty.
        const auto i = m.credorDaUg.find(ug);
        return i != m.credorDaUg.end() ? i->second : m.credores.front();
    };

    // The restos and their movements.
    Insercao restos(banco, t, QStringLiteral("TBRESTOSAPG"), {"NEMP",         "ANO",
                                                              "ORGAO",        "FUNCAO",
                                                              "SUBFUNCAO",    "PROGRAMA",
                                                              "ACAO",         "NDESP",
                                                              "FONTE",        "SUBELEMENTO",
                                                              "DATA",         "FORNECEDOR",
                                                              "HISTORICO",    "TPCRED",
                                                              "TPMETA",       "TPEMPENHO",
                                                              "MMAA",         "DATACAD",
                                                              "VALOR_EMP",    "VALOR_LIQ_ANT",
                                                              "VALOR_PG_ANT", "VALOR_RP_P",
                                                              "VALOR_RP_NP",  "OPERADOR",
                                                              "DETALHE_FT",   "INSC_SEM_DISPONIB",
                                                              "CO",           "SUBELEMENTO_STN"});
    // LIQUIDADO tells which of the two balances a cancellation reduces: "S" the processed one, "N"
    // the unprocessed one.
    Insercao cancelamentos(banco, t, QStringLiteral("TBCANCEL_RESTOS"),
                           {"NUMERO_EST", "NEMP", "ANO", "ORGAO", "DATA", "LIQUIDADO", "VALOR", "HISTORICO", "MMAA",
                            "DATACAD", "OPERADOR"});
    Insercao liquidacoes(banco, t, QStringLiteral("TBLIQUIDACAO_RP"),
                         {"CODIGO", "PARCELA", "EMPENHO", "ANO", "DATA", "VALOR", "MMAA", "OPERADOR", "DATACAD",
                          "TIPO_NF", "NUMERONF", "SERIENF", "DATANF", "VALOR_NF", "CHAVE_NFE"});
    // One insertion serves both the payments of restos (RD and OE 2) and the capital receipts (RD
    // and OE 1) further down; columns that belong to one kind are written as null in the other.
    // That is why its rows are counted at the very end.
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO",       "CHAVE",      "CODCONTA", "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                    "VALOR",        "FORNECEDOR", "RD",       "OE",           "DC",         "DOC",
                    "VL_EMP",       "HISTORICO",  "RETENCAO", "TPPAGO",       "PARCELA",    "MMAA",
                    "DATACAD",      "NEMP_RP",    "ANO_RP",   "OPERADOR",     "VL_PG_RPP",  "VL_PG_RPNP",
                    "TIPO_LAN_REC", "DETALHE_FT", "ID",       "FT_EXERCICIO", "CHEQUE",     "ESTORNO_ID"});
    // Cancellations and liquidations go on from the highest number in their tables, so rows
    // already there keep theirs.
    std::int64_t numeroCancelamento =
        banco.value(QStringLiteral("select coalesce(max(NUMERO_EST), 0) from TBCANCEL_RESTOS"), {}, &t).asInteger();
    std::int64_t codigoLiquidacao =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBLIQUIDACAO_RP"), {}, &t).asInteger();

    // The order matters: the position, from 1, goes into the commitment number and selects the
    // movements in the switch. Moving an entry would give its movements to another resto, whose
    // balances may not cover them; a new one is best added at the end, with a case of its own if
    // it is to move.
    const RestoFiscal fiscais[] = {
        {kLegislativo, 1, 2, kIntra, 800000, 300000}, {kExecutivo, 2, 1, kIntra, 500000, 200000},
        {kExecutivo, 2, 2, kConsumo, 15000, 0},       {kExecutivo2, 2, 1, kConsumo, 400000, 0},
        {kExecutivo2, 2, 2, kConsumo, 250000, 0},
    };
    int n = 0;
    for (const RestoFiscal& f : fiscais) {
        // Counted before the entry can be skipped, so that the following ones keep their numbers
        // and their movements when an órgão has no budget line.
        ++n;
        db::Query q(banco, &t);
        // The resto borrows its classification and fonte from a budget line of its órgão, so that
        // they exist in the year's budget; the nature of the expense remains the entry's own. The
        // ordering makes the choice of line repeatable.
        q.setSql(QStringLiteral("select first 1 FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE from TBLOADESPESAS where "
                                "ANOLOA = :ano and ORGAO = :orgao order by CONTROLE, NDESP, FONTE"));
        q.bind(QStringLiteral("ano"), ano);
        q.bind(QStringLiteral("orgao"), f.orgao);
        q.open();
        // Without a budget line there is nothing to classify the resto by, and neither it nor its
        // movements are written.
        if (q.eof())
            continue;
        // In the order of the select: 0 function, 1 subfunction, 2 programme, 3 action, 4 fonte.
        // The fonte is used again by the payments, for their bank account and detail.
        QStringList k;
        for (int i = 0; i < 5; ++i)
            k << q.field(i).asString().trimmed();
        const Credor& credor = f.ndesp == kIntra ? credorIntra(f.orgao) : fornecedor;
        // The group in the millions, then 990000 plus the position: the third entry, of group 2,
        // is 2990003. Seven digits, the width the payment's document pads to.
        const std::int64_t nemp = std::int64_t(f.grupo) * 1000000 + 990000 + n;
        // Together with the number this is the key by which cancellations, liquidations and
        // payments name their resto. For 2021 and an entry of two years before it is "2019".
        const QString anoResto = QString::number(m.ano - f.anosAntes);
        const Currency p = Currency::fromCents(f.processado), np = Currency::fromCents(f.naoProcessado);
        // The row carries two dates: the commitment's, 10 December of its own exercise, and this
        // one, its registration in the year being generated, which also gives MMAA.
        const QDate registro(m.ano, 1, 4);
        // The committed value is the sum of both balances, the previously liquidated value is the
        // processed one and nothing was paid before. So committed less paid equals what is
        // inscribed, and liquidated less paid equals its processed part.
        restos.gravar(
            {nemp,
             anoResto,
             f.orgao,
             k[0],
             k[1],
             k[2],
             k[3],
             f.ndesp,
             k[4],
             QStringLiteral("001"),
             QDate(m.ano - f.anosAntes, 12, 10),
             credor.doc,
             historicoDoEmpenho(QStringLiteral("RESTO DE EXERCICIO ANTERIOR %1 - %2")
                                    .arg(nemp)
                                    .arg(f.ndesp == kConsumo ? QStringLiteral("MATERIAL DE CONSUMO")
                                                             : QStringLiteral("SERVICOS DE OUTRO ORGAO DO MUNICIPIO")),
                                m.ano - f.anosAntes),
             credor.pj ? "2" : "1",
             "7",
             "1",
             competencia(registro),
             registro,
             p + np,
             p,
             Currency(),
             p,
             np,
             m.operador,
             QStringLiteral("0000"),
             "N",
             QStringLiteral("0000"),
             subelementoStnDoEmpenho(banco, f.ndesp)});
        // Takes its amount as given, without looking at the balance: the callers in the switch
        // keep within the amounts of the entry.
        auto cancelar = [&](bool liquidado, Currency valor, int mes) {
            const QDate d = dia(mes);
            cancelamentos.gravar({++numeroCancelamento, nemp, anoResto, f.orgao, d, liquidado ? "S" : "N", valor,
                                  QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR POR PRESCRICAO DO CREDOR"),
                                  competencia(d), d, m.operador});
        };
        // Each payment the parcel after the last; a reversal repeats its
        // payment's parcel and cheque and names it, as the restos window
        // writes them.
        struct Pago {
            // The parcel and the cheque are set when a payment starts; `id` can be set only after
            // its row is written, since the number is given out while the row is being built.
            int parcela = 0;
            std::int64_t id = 0;
            QString cheque;
        };
        // Declared inside the loop, with the counter below, so that parcels start again from 1 for
        // each resto and a reversal cannot name the payment of another one.
        Pago ultimo;
        int parcelas = 0;
        // `tpl` is 1 for a payment and 2 for the reversal of the last one, so a reversal must
        // follow a payment of the same resto. The amount is positive in both cases; TPLANCAMENTO
        // tells them apart. `processado` decides whether it goes to VL_PG_RPP or VL_PG_RPNP, the
        // other being zero.
        auto pagar = [&](bool processado, Currency valor, int mes, int tpl) {
            const QDate d = dia(mes);
            // The cheque is derived from the code the row is about to take, hence the + 1: the
            // counter itself moves on as the first value of the row below.
            if (tpl == 1)
                ultimo = {++parcelas, 0, chequeDoMovimento(codigoCaixa + 1)};
            caixa.gravar({++codigoCaixa,
                          m.contaRestosDoAno(anoResto),
                          m.banco(f.grupo, k[4]),
                          tpl,
                          db::Value(),
                          d,
                          valor,
                          credor.doc,
                          2,
                          2,
                          "-", // the restos form writes a reversal with "-" too
                          QStringLiteral("RP: %1/%2").arg(CompletarZeros(nemp, 7), anoResto),
                          valor,
                          tpl == 1 ? QStringLiteral("PAGAMENTO DE RESTOS A PAGAR")
                                   : QStringLiteral("ESTORNO DE PAGAMENTO DE RESTOS A PAGAR"),
                          "N",
                          k[4],
                          ultimo.parcela,
                          competencia(d),
                          d,
                          nemp,
                          anoResto,
                          m.operador,
                          processado ? valor : Currency(),
                          processado ? Currency() : valor,
                          db::Value(),
                          detalheDaFonte(k[4], m.ano),
                          proximoId(),
                          2, // the previous exercise's resources, as the resto's lines
                          ultimo.cheque,
                          tpl == 1 ? db::Value() : db::Value(ultimo.id)});
            // A reversal does not replace the remembered payment, so `ultimo` keeps naming the
            // payment and not the reversal's own row.
            if (tpl == 1)
                ultimo.id = id;
        };
        // The amounts are chosen to fit the balances of the entry at the same position, as nothing
        // here checks them.
        switch (n) {
        case 1: // the chamber's: cancellations before June, a payment
            // At most 500.00 cancelled and 1000.00 paid of 8000.00 processed, and at most 200.00
            // cancelled of 3000.00 unprocessed: both balances stay open.
            cancelar(true, Currency::fromCents(s.inteiro(10000, 50000)), 5);
            cancelar(false, Currency::fromCents(s.inteiro(5000, 20000)), 2);
            pagar(true, Currency::fromCents(s.inteiro(50000, 100000)), 3, 1);
            break;
        case 2: { // intra-budget: liquidated and paid in part; cancellations after June
            // Drawn once because the liquidation and its payment both depend on it. With at most
            // 1000.00 liquidated and 300.00 cancelled, the 2000.00 of the unprocessed balance are
            // not used up.
            const Currency liquidado = Currency::fromCents(s.inteiro(50000, 100000));
            const QDate d = dia(4);
            // The document is numbered from the last six digits of the commitment, 990002 for
            // 2990002, and its value is the whole of what is liquidated.
            const DocumentoFiscal doc =
                documentoFiscal(f.ndesp, QStringLiteral("001"), credor.doc, credor.pj, d, int(nemp % 1000000));
            liquidacoes.gravar({++codigoLiquidacao, 1, nemp, anoResto, d, liquidado, competencia(d), m.operador, d,
                                doc.tipo, notaOuNulo(doc, doc.numero), notaOuNulo(doc, doc.serie), notaOuNulo(doc, d),
                                notaOuNulo(doc, liquidado), doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave)});
            // Paid from the unprocessed balance, in the month after the liquidation that makes it
            // payable. The division drops an odd cent: of 750.01 liquidated, 375.00 is paid and
            // 375.01 stays owed.
            pagar(false, Currency::fromCents(liquidado.cents() / 2), 5, 1);
            cancelar(false, Currency::fromCents(s.inteiro(10000, 30000)), 8);
            cancelar(true, Currency::fromCents(s.inteiro(10000, 20000)), 9);
            break;
        }
        case 3: // a small processed balance the year leaves to the next
            break;
        case 4: // paid, a reversal, and a payment after June
            // Of 4000.00 processed, 1500.00 is paid, 200.00 of it reversed and 700.00 paid later:
            // 2000.00 net, with as much left open. The reversal repeats parcel 1 and its cheque;
            // the August payment is parcel 2.
            pagar(true, Currency::fromCents(150000), 3, 1);
            pagar(true, Currency::fromCents(20000), 5, 2);
            pagar(true, Currency::fromCents(70000), 8, 1);
            break;
        default: // beside the small one, in the same exercise
            break;
        }
    }
    conta(restos.tabela(), int(restos.linhas()));
    conta(cancelamentos.tabela(), int(cancelamentos.linhas()));
    conta(liquidacoes.tabela(), int(liquidacoes.linhas()));

    // Credit operations and asset sales: capital revenue, under capital codes
    // in both editions (Anexo I classifies by the budget code, the
    // statements by its STN code).
    const auto modelo = m.contaReceita.find(QStringLiteral("1718012100"));
    // The account of this collected code is the model the capital accounts are copied from.
    // Without it neither the codes, nor their forecast, nor their receipts are written.
    if (modelo != m.contaReceita.end()) {
        const struct {
            const char *codigo, *stn, *descr;
            std::int64_t previsto;
        } receitas[] = {
            {kReceitaOperacaoCredito, "2112010101", "OPERACOES DE CREDITO CONTRATUAIS INTERNAS", 20000000},
            {kReceitaAlienacao, "2213010101", "ALIENACAO DE BENS MOVEIS", 3000000},
        };
        // The monthly update looks for the forecast control account of each
        // revenue category: those of capital are made like the current ones'.
        const std::int64_t controle =
            banco.value(QStringLiteral("select min(CODIGO) from TBPCONTAS where NREC = '1777000000'"), {}, &t)
                .asInteger();
        Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                     {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                      "TIPO_LANC", "VERSAO_REC"});
        for (const auto& x : receitas) {
            const QString codigo = QString::fromLatin1(x.codigo);
            cadastrarReceita(banco, t, m.ano, codigo, QString::fromLatin1(x.stn), QString::fromLatin1(x.descr), r);
            const std::int64_t codigoConta =
                contaReceitaComo(banco, t, modelo->second, codigo, QString::fromLatin1(x.descr), r);
            // The first two digits of the code and the same tail as the model's 1777000000: a code
            // starting with 21 gives 2177000000. The count below keeps a category that already has
            // its account from getting a second one.
            const QString nrec = codigo.left(2) + QStringLiteral("77000000");
            if (banco.value(QStringLiteral("select count(*) from TBPCONTAS where NREC = :nrec"), {{"nrec", nrec}}, &t)
                    .asInteger() == 0)
                contaReceitaComo(banco, t, int(controle), nrec,
                                 QStringLiteral("PREVISAO DA RECEITA - CATEGORIA %1").arg(codigo.left(2)), r);
            const Currency previsto = Currency::fromCents(x.previsto);
            // Proposed and current value are the same, as no change to the forecast is simulated.
            // The kind is 1, the revenue itself, and not one of its deductions.
            loa.gravar({codigo, QDate(m.ano, 1, 2), previsto, previsto, ano, QStringLiteral("201001"),
                        QStringLiteral("001"), m.operador, 1, kVersaoReceitaFiscal});
            // Three receipts over the year, one of them reversed in part.
            for (int mes : {3, 6, 10}) {
                const QDate d = dia(mes);
                // Between 10 and 30 % of the forecast each time, so the three together stay at or
                // below 90 % of it. For a forecast of 200000.00 a receipt is from 20000.00 to
                // 60000.00.
                const Currency valor = Currency::fromCents(x.previsto * s.inteiro(10, 30) / 100);
                // The receipt's taxpayer or paying body, whom its reversal names too.
                const QString contribuinte = contribuinteDaReceita(m, codigo, codigoCaixa + 1);
                // The reversal, of a fifth of the June receipt, is dated the same day and takes
                // the next code. The taxpayer is worked out before this loop, from the receipt's
                // code, so that both rows carry the same one.
                for (int tpl : {1, 2}) {
                    if (tpl == 2 && mes != 6)
                        continue;
                    // The values of a braced list are evaluated from left to right, so the GUIA
                    // number further down already sees the incremented code and matches the row's
                    // own. Passing them as ordinary arguments would lose that guarantee.
                    caixa.gravar({++codigoCaixa,
                                  codigoConta,
                                  m.banco(2, QStringLiteral("001")),
                                  tpl,
                                  codigo,
                                  d,
                                  tpl == 1 ? valor : Currency::fromCents(valor.cents() / 5),
                                  contribuinte,
                                  1,
                                  1,
                                  "+",
                                  QStringLiteral("GUIA %1").arg(CompletarZeros(codigoCaixa, 6)),
                                  db::Value(),
                                  tpl == 1 ? QStringLiteral("ARRECADACAO DE %1").arg(QLatin1String(x.descr))
                                           : QStringLiteral("ESTORNO DE %1").arg(QLatin1String(x.descr)),
                                  "N",
                                  QStringLiteral("001"),
                                  db::Value(),
                                  competencia(d),
                                  d,
                                  db::Value(),
                                  db::Value(),
                                  m.operador,
                                  db::Value(),
                                  db::Value(),
                                  1,
                                  QStringLiteral("0000"),
                                  proximoId(),
                                  1,
                                  db::Value(),
                                  db::Value()});
                }
            }
        }
        // Counted inside the block because the forecast's insertion lives only here.
        conta(loa.tabela(), int(loa.linhas()));
    }
    // After the last receipt, so that the count covers the payments of restos and the capital
    // receipts, or the payments alone when the block above was skipped.
    conta(caixa.tabela(), int(caixa.linhas()));
}

namespace {

// An account of the patrimonial chart `pcasp` like the net-equity converter
// (its unit, kind and registers), with its TBCONTABIL row; answers its code.
std::int64_t contaPatrimonial(const ModeloAno& m, db::Database& banco, db::Transaction& t, const QString& pcasp,
                              const QString& descr, ResumoGeracao& r)
{
    // Read afresh on each call and inside the transaction, so a second account sees the first.
    // Codes from 10000 up are left out of the maximum because the account number below has room
    // for four digits.
    const std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from TBPCONTAS where CODIGO < 10000"), {}, &t)
            .asInteger();
    // The row is the model account's with a new code, number and description. The number is the
    // first seven digits of `pcasp` followed by the code padded to four: 212110201 with code 57
    // gives 21211020057. The casts give the parameters a type, which Firebird cannot infer for a
    // bare parameter in a select list.
    r.linhasPorTabela[QStringLiteral("TBPCONTAS")] += banco.execute(
        QStringLiteral(R"(
insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, GRUPOPCASP, DESCRICAO, ACEITALAN, EXTRAORC, RPEXERCICIO,
                       NS, CA, GRUPO_CONTA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, FUNCAO, MMAA, TPESPECIAL,
                       OPERADOR, COD_EXERCANT, TIPO_CC)
select cast(:codigo as integer),
       cast(substring(cast(:pcasp as varchar(9)) from 1 for 7) || lpad(cast(:codigo as varchar(4)), 4, '0')
            as varchar(11)),
       cast(:pcasp as varchar(9)), GRUPOPCASP, cast(:descr as varchar(50)), ACEITALAN, EXTRAORC, RPEXERCICIO, NS, CA,
       GRUPO_CONTA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, FUNCAO, MMAA, TPESPECIAL, OPERADOR,
       cast(:codigo as integer), TIPO_CC
  from TBPCONTAS where CODIGO = :modelo)"),
        {{"codigo", codigo}, {"pcasp", pcasp}, {"descr", descr}, {"modelo", m.contaResultadoAnterior}}, &t);
    // Has to follow the insert above, as it reads the number and description from the new
    // TBPCONTAS row; the remaining columns come from the TBCONTABIL row of the model account.
    r.linhasPorTabela[QStringLiteral("TBCONTABIL")] +=
        banco.execute(QStringLiteral(R"(
insert into TBCONTABIL (CODCONTA, DESCRICAO, TIPOCONTA, TSC, DATACAD, NS, MMAA, ACEITALAN, DESCFUNCAO, OPERADOR)
select n.CODCONTA, n.DESCRICAO, k.TIPOCONTA, k.TSC, k.DATACAD, k.NS, k.MMAA, k.ACEITALAN, n.DESCRICAO, k.OPERADOR
  from TBPCONTAS n join TBPCONTAS m on m.CODIGO = :modelo join TBCONTABIL k on k.CODCONTA = m.CODCONTA
 where n.CODIGO = :codigo)"),
                      {{"codigo", codigo}, {"modelo", m.contaResultadoAnterior}}, &t);
    return codigo;
}

} // namespace

// The first exercise whose journal opens the processed restos from the
// register (their inscription's pair of month 00).
constexpr int kPrimeiroAnoAberturaRestos = 2021;

// Works in two steps: the queries fill a list of openings, and the list is then written to TBCAIXA
// and its fontes registered. The accounts an opening needs are created on the way, and only when
// there is an amount to put on them.
void gravarAberturasPatrimoniais(const ModeloAno& m, db::Database& banco, db::Transaction& t, ResumoGeracao& r)
{
    // Each opening: (work group, fonte, detail, amount, debited, credited,
    // financial side, history).
    struct Abertura {
        int grupo;
        QString fonte, detalhe;
        Currency valor;
        std::int64_t debito, credito;
        // Stored as ATRIBUTO_SF_DEB and ATRIBUTO_SF_CRED. The two kinds of liability opened below
        // have "F" on the credited side; the dívida ativa has "P" on both.
        const char *atributoDeb, *atributoCred;
        QString historico;
    };
    std::vector<Abertura> lista;
    // The processed restos, leaving out the elements the journal books on
    // a personnel or court-judgment liability instead of the suppliers' one;
    // before 2021 only, when the journal's inscription of the restos does
    // not open their liability yet.
    db::Query q(banco, &t);
    // Sums the balance as inscribed, not what is left of it: the year's own payments and
    // cancellations are movements after the opening and must not reduce it. The fiscal restos
    // written above, of elements 30 and 39, are included.
    q.setSql(QStringLiteral(R"(
select o.GRUPO_CONT, r.FONTE, coalesce(r.DETALHE_FT, '0000'), sum(r.VALOR_RP_P)
  from TBRESTOSAPG r join TBORGAO o on o.CODIGO = r.ORGAO
 where r.VALOR_RP_P > 0
   and substring(r.NDESP from 5 for 2) not in ('01', '03', '04', '05', '06', '11', '13', '16', '34', '91', '94', '95',
                                               '96')
 group by 1, 2, 3
 order by 1, 2, 3)"));
    q.open();
    // The year is tested in the loop's condition: from 2021 on no row is read and the list gets no
    // opening of restos.
    for (; m.ano < kPrimeiroAnoAberturaRestos && !q.eof(); q.next())
        lista.push_back({q.field(0).asInt(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
                         q.field(3).asCurrency(), m.contaResultadoAnterior, m.contaRestos, "P", "F",
                         QStringLiteral("restos a pagar processados")});
    // The short-term part of the contracted debt the restos of its
    // amortisation (element 71) pay this year; a resto that names its
    // consolidated debt is booked against the debt's own account, which
    // holds that part already.
    q.setSql(QStringLiteral(R"(
select o.GRUPO_CONT, r.FONTE, coalesce(r.DETALHE_FT, '0000'), sum(coalesce(c.VL_PG_RPP, 0) + coalesce(c.VL_PG_RPNP, 0))
  from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP join TBORGAO o on o.CODIGO = r.ORGAO
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and substring(r.NDESP from 5 for 2) = '71'
   and r.DIVIDACONSOLIDADA is null
 group by 1, 2, 3
having sum(coalesce(c.VL_PG_RPP, 0) + coalesce(c.VL_PG_RPNP, 0)) > 0
 order by 1, 2, 3)"));
    q.open();
    // Zero means not created yet: the account is made at the first row found and shared by the
    // others, so a year without such payments gets no empty account.
    std::int64_t contaAmortizacao = 0;
    for (; !q.eof(); q.next()) {
        if (contaAmortizacao == 0)
            contaAmortizacao = contaPatrimonial(m, banco, t, QStringLiteral("212110201"),
                                                QStringLiteral("EMPRESTIMOS INTERNOS - CURTO PRAZO"), r);
        // As with the restos, a liability: the previous result is debited and the debt's account
        // credited.
        lista.push_back({q.field(0).asInt(), q.field(1).asString().trimmed(), q.field(2).asString().trimmed(),
                         q.field(3).asCurrency(), m.contaResultadoAnterior, contaAmortizacao, "P", "F",
                         QStringLiteral("parcela de curto prazo da dívida contratual")});
    }
    // The tax dívida ativa the year collects (the STN natures whose receipt
    // the journal credits to it: IPTU and ISS principal, fines and
    // interest), four times what it collects standing in the books.
    q.setSql(QStringLiteral(R"(
select sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)) from TBCAIXA c
  join TBRECEITA x on x.CODIGO = c.CODRECEITA and x.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = 1
   and substring(x.CODIGOSTN from 1 for 8) in ('11180113', '11180114', '11180233', '11180234'))"));
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    const Currency cobrado = q.eof() ? Currency() : q.field(0).asCurrency();
    // With nothing collected, or more reversed than received, there is neither an opening nor an
    // account for it.
    if (cobrado > Currency()) {
        const std::int64_t contaDividaAtiva =
            contaPatrimonial(m, banco, t, QStringLiteral("121150400"), QStringLiteral("DIVIDA ATIVA TRIBUTARIA"), r);
        // An asset, so the sides are the other way round: its account is debited and the previous
        // result credited. Four times the amount collected is rounded up to the next 100.00:
        // 1234.56 gives 4938.24 and opens with 5000.00, while an exact multiple of 100.00 stays as
        // it is.
        lista.push_back({2, QStringLiteral("001"), QStringLiteral("0000"),
                         Currency::fromCents((cobrado.cents() * 4 + 9999) / 10000 * 10000), contaDividaAtiva,
                         m.contaResultadoAnterior, "P", "P", QStringLiteral("dívida ativa tributária")});
    }
    q.close();
    // Numbered from here, after the rows written so far; the list is already complete, so nothing
    // else takes a code in between.
    std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    Insercao aberturas(banco, t, QStringLiteral("TBCAIXA"), {"CODIGO",
                                                             "CHAVE",
                                                             "CODCONTA",
                                                             "TPLANCAMENTO",
                                                             "DATAMOV",
                                                             "VALOR",
                                                             "FORNECEDOR",
                                                             "RD",
                                                             "OE",
                                                             "DC",
                                                             "HISTORICO",
                                                             "RETENCAO",
                                                             "TPPAGO",
                                                             "MMAA",
                                                             "DATACAD",
                                                             "OPERADOR",
                                                             "DETALHE_FT",
                                                             "ID",
                                                             "FT_EXERCICIO",
                                                             "ATRIBUTO_SF_DEB",
                                                             "ATRIBUTO_SF_CRED",
                                                             "NOME_EMITENTE"});
    // Left on 1 January without a move to a working day, since the balance has to stand before the
    // year's movements.
    const QDate abertura(m.ano, 1, 1);
    // These rows use the columns of TBCAIXA differently from receipts and payments: CHAVE holds
    // the credited account, CODCONTA the debited one and TPLANCAMENTO the work group. RD and OE
    // are zero, which keeps them out of sums that select receipts (1 and 1) or payments of restos
    // (2 and 2), where a group of 1 or 2 would pass for an entry or a reversal.
    for (const Abertura& a : lista)
        aberturas.gravar({++codigo,
                          a.credito,
                          a.debito,
                          a.grupo,
                          abertura,
                          a.valor,
                          m.cnpjEntidade,
                          0,
                          0,
                          "-",
                          QStringLiteral("Saldo de abertura de balanço %1 - %2").arg(m.ano).arg(a.historico),
                          "N",
                          a.fonte,
                          Competencia::doDia(abertura).mmaaaa(),
                          abertura,
                          m.operador,
                          a.detalhe,
                          ++id,
                          2,
                          a.atributoDeb,
                          a.atributoCred,
                          QStringLiteral("GERADOR")});
    r.linhasPorTabela[aberturas.tabela()] += aberturas.linhas();
    r.linhas += aberturas.linhas();
    // The fonte of each opening on its debited account, as the opening
    // form offers it (and the opening's import registers it).
    for (const Abertura& a : lista)
        r.linhasPorTabela[QStringLiteral("TBTPPAGO")] += banco.execute(
            QStringLiteral("insert into TBTPPAGO (PCONTAS, TPPAGO, ATIVA) select cast(:conta as integer), cast(:fonte "
                           "as varchar(3)), 'S' from RDB$DATABASE where not exists (select 1 from TBTPPAGO where "
                           "PCONTAS = :conta and TPPAGO = :fonte)"),
            {{"conta", a.debito}, {"fonte", a.fonte}}, &t);
}

} // namespace tavrin::gerador
