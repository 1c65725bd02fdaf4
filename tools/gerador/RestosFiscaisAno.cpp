#include "RestosFiscaisAno.h"

#include "CodigosReceitaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

namespace tavrin::gerador {

namespace {

const QString kLegislativo = QStringLiteral("01001");
const QString kExecutivo = QStringLiteral("02001");
const QString kExecutivo2 = QStringLiteral("02002");
const QString kIntra = QStringLiteral("3391390000");
const QString kConsumo = QStringLiteral("3390300000");

struct RestoFiscal {
    QString orgao;
    int grupo;
    int anosAntes; // 2: inscribed two exercises back, 1: the previous one
    QString ndesp;
    std::int64_t processado, naoProcessado; // cents
};

} // namespace

void gravarRestosFiscais(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                         ResumoGeracao& r)
{
    Sorteio s(semente ^ 0x7E5705A9A6ULL);
    const QString ano = QString::number(m.ano);
    auto conta = [&](const QString& tabela, int n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    auto dia = [&](int mes) { return QDate(m.ano, mes, int(s.inteiro(1, 28))); };
    auto competencia = [&](const QDate& d) { return Competencia(d.month(), d.year()).mmaaaa(); };
    // IDs after every row written so far, as the fiscal revenue numbers its own.
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    auto proximoId = [&] { return ++id; };
    std::int64_t codigoCaixa =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    const Credor& credor = m.credores[std::size_t(std::min<std::size_t>(1, m.credores.size() - 1))];

    // The restos and their movements.
    Insercao restos(banco, t, QStringLiteral("TBRESTOSAPG"),
                    {"NEMP",
                     "ANO",
                     "ORGAO",
                     "FUNCAO",
                     "SUBFUNCAO",
                     "PROGRAMA",
                     "ACAO",
                     "NDESP",
                     "FONTE",
                     "SUBELEMENTO",
                     "DATA",
                     "FORNECEDOR",
                     "HISTORICO",
                     "TPCRED",
                     "TPMETA",
                     "TPEMPENHO",
                     "MMAA",
                     "DATACAD",
                     "VALOR_EMP",
                     "VALOR_LIQ_ANT",
                     "VALOR_PG_ANT",
                     "VALOR_RP_P",
                     "VALOR_RP_NP",
                     "OPERADOR",
                     "DETALHE_FT",
                     "INSC_SEM_DISPONIB",
                     "CO"});
    Insercao cancelamentos(banco, t, QStringLiteral("TBCANCEL_RESTOS"),
                           {"NUMERO_EST", "NEMP", "ANO", "ORGAO", "DATA", "LIQUIDADO", "VALOR", "HISTORICO", "MMAA",
                            "DATACAD", "OPERADOR"});
    Insercao liquidacoes(banco, t, QStringLiteral("TBLIQUIDACAO_RP"),
                         {"CODIGO", "PARCELA", "EMPENHO", "ANO", "DATA", "VALOR", "MMAA", "OPERADOR", "DATACAD"});
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO",     "CHAVE",     "CODCONTA",   "TPLANCAMENTO", "CODRECEITA", "DATAMOV", "VALOR",
                    "FORNECEDOR", "RD",        "OE",         "DC",           "DOC",        "VL_EMP",  "HISTORICO",
                    "RETENCAO",   "TPPAGO",    "PARCELA",    "MMAA",         "DATACAD",    "NEMP_RP", "ANO_RP",
                    "OPERADOR",   "VL_PG_RPP", "VL_PG_RPNP", "TIPO_LAN_REC", "DETALHE_FT", "ID",      "FT_EXERCICIO"});
    std::int64_t numeroCancelamento =
        banco.value(QStringLiteral("select coalesce(max(NUMERO_EST), 0) from TBCANCEL_RESTOS"), {}, &t).asInteger();
    std::int64_t codigoLiquidacao =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBLIQUIDACAO_RP"), {}, &t).asInteger();

    const RestoFiscal fiscais[] = {
        {kLegislativo, 1, 2, kIntra, 800000, 300000}, {kExecutivo, 2, 1, kIntra, 500000, 200000},
        {kExecutivo, 2, 2, kConsumo, 15000, 0},       {kExecutivo2, 2, 1, kConsumo, 400000, 0},
        {kExecutivo2, 2, 2, kConsumo, 250000, 0},
    };
    int n = 0;
    for (const RestoFiscal& f : fiscais) {
        ++n;
        db::Query q(banco, &t);
        q.setSql(QStringLiteral("select first 1 FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, FONTE from TBLOADESPESAS where "
                                "ANOLOA = :ano and ORGAO = :orgao order by CONTROLE, NDESP, FONTE"));
        q.bind(QStringLiteral("ano"), ano);
        q.bind(QStringLiteral("orgao"), f.orgao);
        q.open();
        if (q.eof())
            continue;
        QStringList k;
        for (int i = 0; i < 5; ++i)
            k << q.field(i).asString().trimmed();
        const std::int64_t nemp = std::int64_t(f.grupo) * 1000000 + 990000 + n;
        const QString anoResto = QString::number(m.ano - f.anosAntes);
        const Currency p = Currency::fromCents(f.processado), np = Currency::fromCents(f.naoProcessado);
        const QDate registro(m.ano, 1, 4);
        restos.gravar({nemp,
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
                       QStringLiteral("RESTO DE EXERCICIO ANTERIOR %1").arg(nemp),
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
                       QStringLiteral("0000")});
        auto cancelar = [&](bool liquidado, Currency valor, int mes) {
            const QDate d = dia(mes);
            cancelamentos.gravar({++numeroCancelamento, nemp, anoResto, f.orgao, d, liquidado ? "S" : "N", valor,
                                  QStringLiteral("CANCELAMENTO DE RESTOS"), competencia(d), d, m.operador});
        };
        auto pagar = [&](bool processado, Currency valor, int mes, int tpl) {
            const QDate d = dia(mes);
            caixa.gravar({++codigoCaixa,
                          m.contaRestos,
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
                          1,
                          competencia(d),
                          d,
                          nemp,
                          anoResto,
                          m.operador,
                          processado ? valor : Currency(),
                          processado ? Currency() : valor,
                          db::Value(),
                          db::Value(),
                          proximoId(),
                          2}); // the previous exercise's resources, as the resto's lines
        };
        switch (n) {
        case 1: // the chamber's: cancellations before June, a payment
            cancelar(true, Currency::fromCents(s.inteiro(10000, 50000)), 5);
            cancelar(false, Currency::fromCents(s.inteiro(5000, 20000)), 2);
            pagar(true, Currency::fromCents(s.inteiro(50000, 100000)), 3, 1);
            break;
        case 2: { // intra-budget: liquidated and paid in part; cancellations after June
            const Currency liquidado = Currency::fromCents(s.inteiro(50000, 100000));
            const QDate d = dia(4);
            liquidacoes.gravar({++codigoLiquidacao, 1, nemp, anoResto, d, liquidado, competencia(d), m.operador, d});
            pagar(false, Currency::fromCents(liquidado.cents() / 2), 5, 1);
            cancelar(false, Currency::fromCents(s.inteiro(10000, 30000)), 8);
            cancelar(true, Currency::fromCents(s.inteiro(10000, 20000)), 9);
            break;
        }
        case 3: // a small processed balance the year leaves to the next
            break;
        case 4: // paid, a reversal, and a payment after June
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
            const QString nrec = codigo.left(2) + QStringLiteral("77000000");
            if (banco.value(QStringLiteral("select count(*) from TBPCONTAS where NREC = :nrec"), {{"nrec", nrec}}, &t)
                    .asInteger() == 0)
                contaReceitaComo(banco, t, int(controle), nrec,
                                 QStringLiteral("PREVISAO DA RECEITA - CATEGORIA %1").arg(codigo.left(2)), r);
            const Currency previsto = Currency::fromCents(x.previsto);
            loa.gravar({codigo, QDate(m.ano, 1, 2), previsto, previsto, ano, QStringLiteral("201001"),
                        QStringLiteral("001"), m.operador, 1, kVersaoReceitaFiscal});
            // Three receipts over the year, one of them reversed in part.
            for (int mes : {3, 6, 10}) {
                const QDate d = dia(mes);
                const Currency valor = Currency::fromCents(x.previsto * s.inteiro(10, 30) / 100);
                for (int tpl : {1, 2}) {
                    if (tpl == 2 && mes != 6)
                        continue;
                    caixa.gravar({++codigoCaixa,
                                  codigoConta,
                                  m.banco(2, QStringLiteral("001")),
                                  tpl,
                                  codigo,
                                  d,
                                  tpl == 1 ? valor : Currency::fromCents(valor.cents() / 5),
                                  db::Value(),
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
                                  1});
                }
            }
        }
        conta(loa.tabela(), int(loa.linhas()));
    }
    conta(caixa.tabela(), int(caixa.linhas()));
}

} // namespace tavrin::gerador
