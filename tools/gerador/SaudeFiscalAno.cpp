#include "SaudeFiscalAno.h"

#include "CadastrosAno.h"
#include "CodigosReceitaAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "Sorteio.h"

#include "core/Competencia.h"
#include "core/Funcoes.h"
#include "db/Query.h"

namespace tavrin::gerador {

namespace {

// The model of the own-resource appropriations: the year's first health one.
const QString kSqlModeloSaude = QStringLiteral(R"(
select first 1 CONTROLE, ORGAO, PROGRAMA, ACAO, NDESP
  from TBLOADESPESAS
 where ANOLOA = :ano and FUNCAO = '10' and NDESP starting with '3'
 order by ORGAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
const QString kSqlDotacaoSaude = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA,
                           VL_LEIATUAL, DATALAN, DATACAD, OV, FS, ANOLOA, SEQUENCIA, OPERADOR, ESPECIALIDADE)
select CONTROLE, ORGAO, FUNCAO, cast(:subfuncao as char(3)), PROGRAMA, ACAO, cast(:ndesp as char(10)), '211',
       cast(:valor as numeric(15,2)), cast(:valor as numeric(15,2)), DATALAN, DATACAD, OV, FS, ANOLOA,
       (select max(SEQUENCIA) + 1 from TBLOADESPESAS), OPERADOR, cast(:especialidade as integer)
  from TBLOADESPESAS
 where ANOLOA = :ano and CONTROLE = :controle and ORGAO = :orgao and FUNCAO = '10' and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :modelo
   and not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = :ano and d.ORGAO = :orgao and d.FUNCAO = '10'
                   and d.SUBFUNCAO = :subfuncao and d.PROGRAMA = :programa and d.ACAO = :acao
                   and d.NDESP = :ndesp and d.FONTE = '211')
 rows 1)");
const QString kSqlEmpenhoSaude = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, NUMEROOBRA, NUMEROBENS, HISTORICO, MMAA,
                       DATACAD, ANOLOA, OPERADOR, DETALHE_FT)
select cast(:nemp as integer), cast(:data as date), FORNECEDOR, ORGAO, '10', cast(:subfuncao as char(3)),
       cast(:programa as char(4)), cast(:acao as char(4)), cast(:ndesp as char(10)), '211', SUBELEMENTO, TPCREDOR,
       TPSERVICO, TPEMPENHO, cast(:tpmeta as varchar(1)), cast(:valor as numeric(15,2)), 0, %1,
       'ACOES E SERVICOS PUBLICOS DE SAUDE', cast(:mmaa as varchar(6)), cast(:data as date), ANOLOA, OPERADOR,
       DETALHE_FT
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao))")
                                     .arg(kSqlObraEBemDoElemento);

// Revenue of the health tax base the ordinary year does not collect.
struct CodigoSaude {
    const char *codigo, *stn, *descr;
};
const CodigoSaude kCodigosSaude[] = {
    {"1718061100", "1718061101", "TRANSFERENCIAS DA LC 87/1996"},
    {"1728021100", "1728021101", "OUTRAS COMPENSACOES FINANCEIRAS"},
};

} // namespace

void gravarSaudeFiscal(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                       ResumoGeracao& r)
{
    Sorteio s(semente ^ 0x5A0DEA5C12ULL);
    const QString ano = QString::number(m.ano);
    auto conta = [&](const QString& tabela, std::int64_t n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };

    // The two codes under the fiscal chart (the relief code may exist already).
    for (const CodigoSaude& c : kCodigosSaude)
        cadastrarCodigoReceita(banco, t, m.ano, QString::fromLatin1(c.codigo), QString::fromLatin1(c.stn),
                               QString::fromLatin1(c.descr), r);

    // Their forecast and monthly receipts, on the FPM's accounts; one
    // receipt of each is reversed in part.
    const QString fpm = QStringLiteral("1718012100");
    if (m.contaReceita.count(fpm)) {
        Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                     {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                      "TIPO_LANC", "VERSAO_REC"});
        std::int64_t codigo =
            banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
        std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
        Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                       {"CODIGO",     "CHAVE",  "CODCONTA",    "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                        "VALOR",      "RD",     "OE",          "DC",           "DOC",        "HISTORICO",
                        "RETENCAO",   "TPPAGO", "MMAA",        "DATACAD",      "OPERADOR",   "TIPO_LAN_REC",
                        "DETALHE_FT", "ID",     "COMPLEMENTO", "FT_EXERCICIO"});
        for (const CodigoSaude& c : kCodigosSaude) {
            const QString receita = QString::fromLatin1(c.codigo);
            const std::int64_t chave =
                contaReceitaComo(banco, t, m.contaReceita.at(fpm), receita, QString::fromLatin1(c.descr), r);
            const Currency previsto = Currency::fromUnits(s.inteiro(50, 200) * 1000);
            loa.gravar({receita, QDate(m.ano, 1, 2), previsto, previsto, ano, "201001", "001", m.operador, 1,
                        kVersaoReceitaFiscal});
            const int estornado = int(s.inteiro(1, 12));
            for (int mes = 1; mes <= 12; ++mes) {
                const Competencia comp(mes, m.ano);
                const QDate dia = proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(5, 25))), true);
                const Currency valor = s.centavos(200000, 1500000);
                const std::int64_t original = ++codigo;
                caixa.gravar({original,
                              chave,
                              m.banco(2, QStringLiteral("001")),
                              1,
                              receita,
                              dia,
                              valor,
                              1,
                              1,
                              "+",
                              QStringLiteral("GUIA %1").arg(CompletarZeros(original, 6)),
                              QStringLiteral("ARRECADACAO DE %1").arg(QLatin1String(c.descr)),
                              "N",
                              "001",
                              comp.mmaaaa(),
                              dia,
                              m.operador,
                              1,
                              "0000",
                              ++id,
                              db::Value(),
                              1});
                if (mes == estornado) {
                    ++codigo;
                    caixa.gravar({codigo,
                                  chave,
                                  m.banco(2, QStringLiteral("001")),
                                  2,
                                  receita,
                                  proximoDiaUtil(dia.addDays(1), true),
                                  Currency::fromCents(valor.cents() / 3),
                                  1,
                                  1,
                                  "+",
                                  QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                                  QStringLiteral("ESTORNO DE %1").arg(QLatin1String(c.descr)),
                                  "N",
                                  "001",
                                  comp.mmaaaa(),
                                  proximoDiaUtil(dia.addDays(1), true),
                                  m.operador,
                                  1,
                                  "0000",
                                  ++id,
                                  CompletarZeros(original, 5) + QStringLiteral("01"),
                                  1});
                }
            }
        }
        conta(loa.tabela(), loa.linhas());
        conta(caixa.tabela(), caixa.linhas());
    }

    // Own-resource appropriations and commitments of função 10.
    db::Query q(banco, &t);
    q.setSql(kSqlModeloSaude);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (!q.eof()) {
        QStringList k;
        for (int i = 0; i < 5; ++i)
            k << q.field(i).asString().trimmed();
        q.close();
        const QString& controle = k[0];
        const QString& orgao = k[1];
        const QString& programa = k[2];
        const QString& acao = k[3];
        const QString& modelo = k[4];
        struct Dotacao {
            const char *subfuncao, *ndesp;
        };
        const Dotacao dotacoes[] = {
            {"301", "3390300000"}, {"301", "4490520000"}, {"302", "3390390000"}, {"122", "3190110000"}};
        for (const Dotacao& d : dotacoes)
            conta(QStringLiteral("TBLOADESPESAS"),
                  banco.execute(kSqlDotacaoSaude,
                                {{"subfuncao", QString::fromLatin1(d.subfuncao)},
                                 {"ndesp", QString::fromLatin1(d.ndesp)},
                                 {"valor", Currency::fromUnits(s.inteiro(100, 400) * 1000)},
                                 {"ano", ano},
                                 {"controle", controle},
                                 {"orgao", orgao},
                                 {"programa", programa},
                                 {"acao", acao},
                                 {"modelo", modelo},
                                 {"especialidade", especialidadeDaFonte(QStringLiteral("211"))}},
                                &t));

        int grupo = 0;
        for (const Orgao& o : m.orgaos)
            if (o.codigo == orgao)
                grupo = o.grupo;
        const std::int64_t base = std::int64_t(grupo) * 1000000;
        // December: the year's commitment numbers grow with the months.
        struct Empenho {
            int dia;
            const char *subfuncao, *ndesp, *tpmeta;
            bool liquidado;
        };
        const Empenho empenhos[] = {
            {2, "301", "3390300000", "2", true},   {4, "301", "4490520000", "2", false},
            {5, "302", "3390390000", "2", true},   {7, "122", "3190110000", "2", true},
            {9, "301", "3390300000", "1", true},   {11, "302", "3390390000", "2", false},
            {12, "301", "3390300000", "2", false},
        };
        for (const Empenho& e : empenhos) {
            const db::Value maior =
                banco.value(QStringLiteral("select max(NEMP) from TBEMPENHO where NEMP > :base and NEMP <= :fim"),
                            {{"base", base}, {"fim", base + 999999}}, &t);
            const std::int64_t nemp = (maior.isNull() ? base : maior.asInteger()) + 1;
            const Competencia comp(12, m.ano);
            const QDate dia = proximoDiaUtil(QDate(m.ano, 12, e.dia), true);
            const Currency valor = s.centavos(500000, 5000000);
            const std::int64_t n = banco.execute(kSqlEmpenhoSaude,
                                                 {{"nemp", nemp},
                                                  {"data", dia},
                                                  {"subfuncao", QString::fromLatin1(e.subfuncao)},
                                                  {"programa", programa},
                                                  {"acao", acao},
                                                  {"ndesp", QString::fromLatin1(e.ndesp)},
                                                  {"tpmeta", QString::fromLatin1(e.tpmeta)},
                                                  {"valor", valor},
                                                  {"mmaa", comp.mmaaaa()},
                                                  {"orgao", orgao}},
                                                 &t);
            conta(QStringLiteral("TBEMPENHO"), n);
            if (n == 1 && e.liquidado)
                conta(QStringLiteral("TBLIQUIDACAO"),
                      banco.execute(kSqlLiquidacaoNova,
                                    {{"nemp", nemp},
                                     {"ano", ano},
                                     {"data", proximoDiaUtil(dia.addDays(5), true)},
                                     {"valor", Currency::fromCents(valor.cents() * 3 / 4)},
                                     {"orgao", orgao},
                                     {"mmaa", Competencia::doDia(proximoDiaUtil(dia.addDays(5), true)).mmaaaa()},
                                     {"operador", m.operador}},
                                    &t));
        }
    }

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
        rp.gravar({QString::number(m.ano - i), minimo, aplicado, inscrito, Currency::fromCents(inscrito.cents() / 20),
                   pago, inscrito - pago - cancelado, cancelado});
    }
    conta(rp.tabela(), rp.linhas());

    banco.execute(QStringLiteral("update TBINFOR_REORGF set PERCENTUAL_SAUDE_LEI_ORG = 15"), {}, &t);
}

} // namespace tavrin::gerador
