/*
 * Completes an already written year with education movements: yield receipts of the FUNDEB fontes,
 * a commitment through a consortium with its liquidation, and restos a pagar that are liquidated,
 * paid and partly cancelled. It works from what the year already holds, since the amounts are
 * shares of receipts summed from TBCAIXA and the new appropriation and commitment are copied from
 * existing rows. Everything goes through one transaction and one chance source, and the TBCAIXA
 * counters run on from the receipts to the openings and payments of the restos. A part whose model
 * row or account is absent is left out.
 */
#include "EducacaoVaatAno.h"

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

// The model of the new appropriations: the year's first education one.
const QString kSqlModeloEducacao = QStringLiteral(R"(
select first 1 CONTROLE, ORGAO, PROGRAMA, ACAO, NDESP
  from TBLOADESPESAS
 where ANOLOA = :ano and FUNCAO = '12'
 order by ORGAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)");
// Copies one row of the model appropriation, changing its subfunction, nature, fonte, value and
// speciality and giving it the next SEQUENCIA. The not exists clause makes it write nothing when
// the year already has that appropriation, so the rows returned are 0 or 1. The casts give the
// parameters of the select list a type, which Firebird cannot infer there.
const QString kSqlDotacaoFundeb = QStringLiteral(R"(
insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, VL_PROPOSTA,
                           VL_LEIATUAL, DATALAN, DATACAD, OV, FS, ANOLOA, SEQUENCIA, OPERADOR, ESPECIALIDADE)
select CONTROLE, ORGAO, FUNCAO, cast(:subfuncao as char(3)), PROGRAMA, ACAO, cast(:ndesp as char(10)),
       cast(:fonte as char(3)), cast(:valor as numeric(15,2)), cast(:valor as numeric(15,2)), DATALAN, DATACAD, OV,
       FS, ANOLOA, (select max(SEQUENCIA) + 1 from TBLOADESPESAS), OPERADOR, cast(:especialidade as integer)
  from TBLOADESPESAS
 where ANOLOA = :ano and CONTROLE = :controle and ORGAO = :orgao and FUNCAO = '12' and PROGRAMA = :programa
   and ACAO = :acao and NDESP = :modelo
   and not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = :ano and d.ORGAO = :orgao and d.FUNCAO = '12'
                   and d.SUBFUNCAO = :subfuncao and d.PROGRAMA = :programa and d.ACAO = :acao
                   and d.NDESP = :ndesp and d.FONTE = :fonte)
 rows 1)");
// Copies the creditor, service and commitment kinds, exercise and operator from the lowest
// numbered commitment of the órgão. When the órgão has none, min(NEMP) is null and no row is
// written, which the caller detects by the count. The %1 fragment has to yield four columns, OBRA,
// BENS, NUMEROOBRA and NUMEROBENS, in that order; %2 yields the SUBELEMENTO and reads :ndesp.
const QString kSqlEmpenhoFundeb = QStringLiteral(R"(
insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, SUBELEMENTO,
                       TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, NUMEROOBRA, NUMEROBENS, HISTORICO, MMAA,
                       DATACAD, ANOLOA, OPERADOR, DETALHE_FT, SUBELEMENTO_STN)
select cast(:nemp as integer), cast(:data as date), FORNECEDOR, ORGAO, '12', cast(:subfuncao as char(3)),
       cast(:programa as char(4)), cast(:acao as char(4)), cast(:ndesp as char(10)), cast(:fonte as char(3)),
       %2,
       (select first 1 iif(f.TIPOCREDOR = '1', 1, 2) from TBFORNEC f where f.CPFCNPJ = TBEMPENHO.FORNECEDOR),
       TPSERVICO, TPEMPENHO, '2', cast(:valor as numeric(15,2)), cast(:saldo as numeric(15,2)), %1,
       cast(:historico as varchar(255)), cast(:mmaa as varchar(6)), cast(:data as date), ANOLOA, OPERADOR,
       cast(:detalhe as varchar(4)), cast(:stn as varchar(2))
  from TBEMPENHO
 where NEMP = (select min(NEMP) from TBEMPENHO where ORGAO = :orgao))")
                                      .arg(kSqlObraEBemDoElemento, kSqlSubelementoDoElemento);

const char* const kRendimentos = "1321001100"; // STN 1321001101

struct FonteNova {
    const char *codigo, *descr;
};
// Registered before anything else is written under them. Codes 118 and 119 pass doAno only from
// 2021 on, the other two in any year.
const FonteNova kFontesVaat[] = {
    {"118", "Transferencias do FUNDEB - Complementacao da Uniao VAAT 70%"},
    {"119", "Transferencias do FUNDEB - Complementacao da Uniao VAAT 30%"},
    {"151", "Rendimentos do FUNDEB - Impostos"},
    {"152", "Rendimentos do FUNDEB - Complementacao da Uniao VAAF"},
};

} // namespace

// Needs the year's appropriations, receipts and commitments written before it in the same
// transaction, as it reads them back from the tables. The draws from `s` follow the order of the
// code, so a draw added or moved changes the values of those after it for the same seed.
void gravarEducacaoVaat(const ModeloAno& m, db::Database& banco, db::Transaction& t, std::uint64_t semente,
                        ResumoGeracao& r)
{
    // The constant sets this source apart from others started from the same seed, while the same
    // seed still repeats the same rows.
    Sorteio s(semente ^ 0x7AA7ED2021ULL);
    const QString ano = QString::number(m.ano);
    // Adds to the table's tally and to the grand total together, so that the two agree. It
    // accumulates, so TBCAIXA can be counted more than once, by a different writer each time.
    auto conta = [&](const QString& tabela, std::int64_t n) {
        r.linhasPorTabela[tabela] += n;
        r.linhas += n;
    };
    // The FUNDEB's VAAT complement began in 2021: its fontes, receipts and
    // appropriations exist from that year on.
    const bool vaat = m.ano >= 2021;
    // The codes are C strings, so they are compared by content; == would compare their addresses.
    auto doAno = [&](const char* fonte) { return vaat || (qstrcmp(fonte, "118") != 0 && qstrcmp(fonte, "119") != 0); };
    // RDB$DATABASE has a single row, so each insert writes the fonte once or, when version 2 of
    // the code is already there, not at all; the count added is then 0.
    for (const FonteNova& f : kFontesVaat)
        if (doAno(f.codigo))
            conta(QStringLiteral("TBFONTE"),
                  banco.execute(
                      QStringLiteral("insert into TBFONTE (CODIGO, DESCR, ATIVA, VERSAO) select cast(:codigo "
                                     "as char(3)), cast(:descr as char(100)), 'S', 2 from RDB$DATABASE where "
                                     "not exists (select 1 from TBFONTE where CODIGO = :codigo and VERSAO = 2)"),
                      {{"codigo", QString::fromLatin1(f.codigo)}, {"descr", QString::fromLatin1(f.descr)}}, &t));

    // The VAAT complement (fonte 118) and the yields of the FUNDEB fontes:
    // their forecasts and monthly receipts, one yield receipt reversed.
    std::int64_t codigo =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger();
    // CODIGO and ID are separate counters. Both stay in use to the end of the method, for the
    // openings and payments of the restos as well, and must not be read again while rows are being
    // written.
    std::int64_t id = banco.value(QStringLiteral("select coalesce(max(ID), 0) from TBCAIXA"), {}, &t).asInteger();
    // Without an account for the yields' revenue code the lookup by at() below would throw, so the
    // forecasts and receipts are skipped as a whole; the commitment and the restos still follow.
    if (m.contaReceita.count(QString::fromLatin1(kRendimentos))) {
        Insercao loa(banco, t, QStringLiteral("TBLOARECEITA"),
                     {"CODIGO", "DATACAD", "VL_PROPOSTA", "VL_LEIATUAL", "ANOLOA", "UND_GESTORA", "FONTE", "OPERADOR",
                      "TIPO_LANC", "VERSAO_REC"});
        Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                       {"CODIGO",     "CHAVE",  "CODCONTA",     "TPLANCAMENTO", "CODRECEITA", "DATAMOV",
                        "VALOR",      "RD",     "OE",           "DC",           "DOC",        "HISTORICO",
                        "RETENCAO",   "TPPAGO", "MMAA",         "DATACAD",      "OPERADOR",   "TIPO_LAN_REC",
                        "DETALHE_FT", "ID",     "FT_EXERCICIO", "FORNECEDOR"});
        // Each a few hundredths of a percent a month of what the fonte it
        // yields on received in the year.
        struct Receita {
            // `fonte` is where the yield is booked and `rende` the fonte whose receipts it is
            // worked out from. A null `rende` means the complement's fonte, which depends on the
            // year and so cannot stand in the table.
            const char *codigo, *fonte, *descr, *rende;
        };
        const Receita receitas[] = {
            {kRendimentos, "118", "RENDIMENTOS DO FUNDEB VAAT", "118"},
            {kRendimentos, "119", "RENDIMENTOS DO FUNDEB VAAT", "119"},
            {kRendimentos, "151", "RENDIMENTOS DO FUNDEB IMPOSTOS", "112"},
            {kRendimentos, "152", "RENDIMENTOS DO FUNDEB VAAF", nullptr},
        };
        // The VAAF complement yields on the year's complement fonte.
        const QString complemento = fonteComplementoFundeb(m.ano);
        // Receipts net of their reversals: 1.000,00 received and 100,00 reversed give 900,00. A
        // fonte with no receipts gives zero, not null, and the minimums below then take over.
        const auto recebidoDe = [&](const QString& fonte) {
            return banco
                .value(QStringLiteral("select coalesce(sum(iif(TPLANCAMENTO = 1, VALOR, -VALOR)), 0) from TBCAIXA "
                                      "where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and TPPAGO = :f"),
                       {{"f", fonte}}, &t)
                .asCurrency();
        };
        const auto recebido = [&](const char* fonte) { return recebidoDe(QString::fromLatin1(fonte)); };
        // The education spends them: they land on its banks of their fontes.
        int grupoEducacao = 2;
        // The first education appropriation decides the group; without one the group stays 2.
        for (const Dotacao& d : m.dotacoes)
            if (d.funcao == u"12") {
                grupoEducacao = m.orgaos[std::size_t(d.orgao)].grupo;
                break;
            }
        for (const Receita& x : receitas) {
            if (!doAno(x.fonte))
                continue;
            const QString receita = QString::fromLatin1(x.codigo);
            const QString fonte = QString::fromLatin1(x.fonte);
            const std::int64_t bancoFonte = bancoDaFonte(m, banco, t, grupoEducacao, fonte, r);
            // Read before this fonte's own yields are written. Fontes 118 and 119 yield on
            // themselves, so a later reading would count the yields as part of their own base.
            const std::int64_t base = x.rende ? recebido(x.rende).cents() : recebidoDe(complemento).cents();
            // The forecast is 0,6% of the base: 1.000.000,00 received gives 6.000,00. Below a base
            // of 2.000,00 it stays at 12,00, which is twelve months of the 1,00 minimum used for
            // the receipts.
            const Currency previsto = Currency::fromCents(std::max<std::int64_t>(1200, base * 6 / 1000));
            loa.gravar({receita, QDate(m.ano, 1, 2), previsto, previsto, ano, QStringLiteral("201001"), fonte,
                        m.operador, 1, kVersaoReceitaFiscal});
            // Drawn once per fonte, before the months, so that exactly one of its twelve receipts
            // is reversed.
            const int estornado = int(s.inteiro(1, 12));
            for (int mes = 1; mes <= 12; ++mes) {
                // Days 5 to 25 exist in every month, so the date is valid before it is moved to a
                // working day.
                const QDate dia = proximoDiaUtil(QDate(m.ano, mes, int(s.inteiro(5, 25))), true);
                // From 0,03% to 0,08% of the base a month: on 1.000.000,00 a draw of 5 gives
                // 500,00. The minimum of 1,00 also covers a base of zero or below.
                const Currency valor = Currency::fromCents(std::max<std::int64_t>(100, base * s.inteiro(3, 8) / 10000));
                std::int64_t guia = 0; // the receipt a reversal names its taxpayer by
                // Pass 1 writes the receipt and pass 2, in the drawn month only, its reversal.
                // Each takes a CODIGO and an ID of its own.
                for (int tpl : {1, 2}) {
                    if (tpl == 2 && mes != estornado)
                        continue;
                    ++codigo;
                    if (tpl == 1)
                        guia = codigo;
                    // The reversal is a quarter of the receipt, 125,00 of 500,00, and is dated
                    // from the day after it. Its value is positive: TPLANCAMENTO 2 is what makes
                    // the sums subtract it. It keeps the receipt's competência and `guia`, but its
                    // DOC is made from its own code.
                    caixa.gravar({codigo,
                                  m.contaReceita.at(receita),
                                  bancoFonte,
                                  tpl,
                                  receita,
                                  tpl == 1 ? dia : proximoDiaUtil(dia.addDays(1), true),
                                  tpl == 1 ? valor : Currency::fromCents(valor.cents() / 4),
                                  1,
                                  1,
                                  "+",
                                  QStringLiteral("GUIA %1").arg(CompletarZeros(codigo, 6)),
                                  (tpl == 1 ? QStringLiteral("ARRECADACAO DE ") : QStringLiteral("ESTORNO DE ")) +
                                      QLatin1String(x.descr),
                                  "N",
                                  fonte,
                                  Competencia(mes, m.ano).mmaaaa(),
                                  dia,
                                  m.operador,
                                  1,
                                  "0000",
                                  ++id,
                                  1,
                                  contribuinteDaReceita(m, receita, guia)});
                }
            }
        }
        conta(loa.tabela(), loa.linhas());
        conta(caixa.tabela(), caixa.linhas());
    }

    // VAAT appropriations and commitments of the education, and one of
    // the modality 71 (a consortium) that the annex leaves out.
    db::Query q(banco, &t);
    q.setSql(kSqlModeloEducacao);
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    if (!q.eof()) {
        QStringList k;
        // The CHAR columns come padded with blanks, which would get in the way of comparing the
        // órgão with the model's code in memory.
        for (int i = 0; i < 5; ++i)
            k << q.field(i).asString().trimmed();
        q.close();
        const QString &controle = k[0], &orgao = k[1], &programa = k[2], &acao = k[3], &modelo = k[4];
        struct Despesa {
            const char *subfuncao, *ndesp, *fonte;
            int dia;
            bool liquidada;
        };
        // The third and fourth digits of the nature, 71, are the modality. Its fonte 112 is not
        // tied to the VAAT, so this row is written in any year.
        const Despesa despesas[] = {
            {"361", "3371700000", "112", 14, true},
        };
        // A share of what the FUNDEB received: the annex of 2021 leaves the
        // modality out of what the FUNDEB applied.
        const Currency recebido =
            banco
                .value(QStringLiteral("select coalesce(sum(iif(TPLANCAMENTO = 1, VALOR, -VALOR)), 0) from TBCAIXA "
                                      "where RD = 1 and OE = 1 and TIPO_LAN_REC = 1 and TPPAGO = '112'"),
                       {}, &t)
                .asCurrency();
        // The group stays 0 if the model does not have the órgão.
        int grupo = 0;
        for (const Orgao& o : m.orgaos)
            if (o.codigo == orgao)
                grupo = o.grupo;
        // Each group numbers its commitments in a range of its own: group 3 uses 3000001 to
        // 3999999.
        const std::int64_t base = std::int64_t(grupo) * 1000000;
        for (const Despesa& d : despesas) {
            if (!doAno(d.fonte))
                continue;
            const QString subfuncao = QString::fromLatin1(d.subfuncao), ndesp = QString::fromLatin1(d.ndesp),
                          fonte = QString::fromLatin1(d.fonte);
            // Registers the nature if the table lacks it, ahead of the appropriation and the
            // commitment that name it.
            conta(QStringLiteral("TBNDESP"),
                  banco.execute(QStringLiteral("insert into TBNDESP (CODIGO, DESCR, ACEITA) select cast(:codigo as "
                                               "char(10)), 'DESPESA DA EDUCACAO', 'S' from RDB$DATABASE where not "
                                               "exists (select 1 from TBNDESP where CODIGO = :codigo)"),
                                {{"codigo", ndesp}}, &t));
            // Between 0,5% and 1,5% of what fonte 112 received, and at least 100,00: 2.000.000,00
            // received and a draw of 10 give 20.000,00. The same value serves the appropriation
            // and the commitment.
            const Currency valor =
                Currency::fromCents(std::max<std::int64_t>(10000, recebido.cents() * s.inteiro(5, 15) / 1000));
            // Comes before the commitment because the balance stored with it is read from the
            // appropriation. When the appropriation already exists nothing is added and its value
            // is left as it was.
            conta(QStringLiteral("TBLOADESPESAS"), banco.execute(kSqlDotacaoFundeb,
                                                                 {{"subfuncao", subfuncao},
                                                                  {"ndesp", ndesp},
                                                                  {"fonte", fonte},
                                                                  {"valor", valor},
                                                                  {"ano", ano},
                                                                  {"controle", controle},
                                                                  {"orgao", orgao},
                                                                  {"programa", programa},
                                                                  {"acao", acao},
                                                                  {"modelo", modelo},
                                                                  {"especialidade", especialidadeDaFonte(fonte)}},
                                                                 &t));
            // Only the group's range is searched, so another group's higher numbers do not matter.
            // With 2000345 as the highest of group 2 the new one is 2000346; with none, max is
            // null and the number is 2000001.
            const db::Value maior =
                banco.value(QStringLiteral("select max(NEMP) from TBEMPENHO where NEMP > :base and NEMP <= :fim"),
                            {{"base", base}, {"fim", base + 999999}}, &t);
            const std::int64_t nemp = (maior.isNull() ? base : maior.asInteger()) + 1;
            const QDate dia =
                proximoDiaUtil(QDate(m.ano, 12, d.dia), true); // December: the numbers grow with the months
            // The parameters are built before the insert runs, so the balance read among them does
            // not include this commitment.
            const std::int64_t n =
                banco.execute(kSqlEmpenhoFundeb,
                              {{"nemp", nemp},
                               {"data", dia},
                               {"subfuncao", subfuncao},
                               {"programa", programa},
                               {"acao", acao},
                               {"ndesp", ndesp},
                               {"fonte", fonte},
                               {"valor", valor},
                               {"stn", subelementoStnDoEmpenho(banco, ndesp)},
                               {"saldo", saldoDaFicha(banco, t, orgao, QStringLiteral("12"), subfuncao, programa, acao,
                                                      ndesp, fonte, dia)},
                               {"mmaa", Competencia(12, m.ano).mmaaaa()},
                               {"historico", historicoDoEmpenho(QStringLiteral("EDUCACAO BASICA - FUNDEB"), m.ano)},
                               {"detalhe", detalheDaFonte(fonte, m.ano)},
                               {"orgao", orgao}},
                              &t);
            conta(QStringLiteral("TBEMPENHO"), n);
            // When the órgão had no commitment to copy, n is 0 and there is nothing to liquidate.
            // Otherwise four fifths are liquidated, 16.000,00 of 20.000,00, and the rest stays
            // committed only. The competência is taken from the adjusted date, so the two agree
            // even if the working day falls in another month.
            if (n == 1 && d.liquidada)
                conta(
                    QStringLiteral("TBLIQUIDACAO"),
                    gravarLiquidacaoNova(banco, t,
                                         {{"nemp", nemp},
                                          {"ano", ano},
                                          {"data", proximoDiaUtil(dia.addDays(10), true)},
                                          {"valor", Currency::fromCents(valor.cents() * 4 / 5)},
                                          {"orgao", orgao},
                                          {"mmaa", Competencia::doDia(proximoDiaUtil(dia.addDays(10), true)).mmaaaa()},
                                          {"operador", m.operador}},
                                         r));
        }
    }

    // Education restos a pagar of fontes 111 to 115 from the two exercises
    // before: liquidated, paid and cancelled in part during the year.
    q.setSql(QStringLiteral("select first 1 ORGAO, SUBFUNCAO, PROGRAMA, ACAO from TBLOADESPESAS where ANOLOA = :ano "
                            "and FUNCAO = '12' order by CONTROLE, NDESP, FONTE"));
    q.bind(QStringLiteral("ano"), ano);
    q.open();
    // The restos take their classification from an education appropriation and their creditor from
    // the model, so both must exist. Leaving here loses nothing, as the parts above have already
    // been tallied.
    if (q.eof() || m.credores.empty())
        return;
    QStringList k;
    for (int i = 0; i < 4; ++i)
        k << q.field(i).asString().trimmed();
    q.close();
    int grupo = 0;
    for (const Orgao& o : m.orgaos)
        if (o.codigo == k[0])
            grupo = o.grupo;
    const Credor& credor = fornecedorDeMateriais(m);
    Insercao restos(
        banco, t, QStringLiteral("TBRESTOSAPG"),
        {"NEMP",     "ANO",        "ORGAO",         "FUNCAO",       "SUBFUNCAO",      "PROGRAMA",   "ACAO",
         "NDESP",    "FONTE",      "SUBELEMENTO",   "DATA",         "FORNECEDOR",     "HISTORICO",  "TPCRED",
         "TPMETA",   "TPEMPENHO",  "MMAA",          "DATACAD",      "VALOR_EMP",      "VALOR_RP_P", "VALOR_RP_NP",
         "OPERADOR", "DETALHE_FT", "VALOR_LIQ_ANT", "VALOR_PG_ANT", "SUBELEMENTO_STN"});
    Insercao cancelamentos(banco, t, QStringLiteral("TBCANCEL_RESTOS"),
                           {"NUMERO_EST", "NEMP", "ANO", "ORGAO", "DATA", "LIQUIDADO", "VALOR", "HISTORICO", "MMAA",
                            "DATACAD", "OPERADOR"});
    Insercao liquidacoes(banco, t, QStringLiteral("TBLIQUIDACAO_RP"),
                         {"CODIGO", "PARCELA", "EMPENHO", "ANO", "DATA", "VALOR", "MMAA", "OPERADOR", "DATACAD",
                          "TIPO_NF", "NUMERONF", "SERIENF", "DATANF", "VALOR_NF", "CHAVE_NFE"});
    Insercao caixa(banco, t, QStringLiteral("TBCAIXA"),
                   {"CODIGO",    "CHAVE",      "CODCONTA", "TPLANCAMENTO", "DATAMOV", "VALOR",      "FORNECEDOR",
                    "RD",        "OE",         "DC",       "DOC",          "VL_EMP",  "HISTORICO",  "RETENCAO",
                    "TPPAGO",    "PARCELA",    "MMAA",     "DATACAD",      "NEMP_RP", "ANO_RP",     "OPERADOR",
                    "VL_PG_RPP", "VL_PG_RPNP", "ID",       "FT_EXERCICIO", "CHEQUE",  "ESTORNO_ID", "DETALHE_FT"});
    // The cash the previous exercise left for them, on the bank of their
    // fonte: its opening balance grows by them, or a bank of the fonte opens
    // with them, as the opening form writes it.
    Insercao aberturas(
        banco, t, QStringLiteral("TBCAIXA"),
        {"CODIGO",  "CHAVE",    "CODCONTA",   "TPLANCAMENTO", "DATAMOV",      "VALOR",           "FORNECEDOR",
         "RD",      "OE",       "DC",         "HISTORICO",    "RETENCAO",     "TPPAGO",          "MMAA",
         "DATACAD", "OPERADOR", "DETALHE_FT", "ID",           "FT_EXERCICIO", "ATRIBUTO_SF_DEB", "ATRIBUTO_SF_CRED"});
    // Returns the bank that pays the resto, with the cash for it in the opening balance. A bank of
    // the group and fonte that has an opening is increased; one without an opening gets a row of
    // its own; where there is no bank, one is first opened after the group's bank of fonte 001.
    // The model is not told of the new bank, which does no harm as long as each fonte is asked for
    // once.
    auto bancoDosRestos = [&](const QString& fonte, Currency restos) -> std::int64_t {
        const auto b = m.contaBanco.find({grupo, fonte});
        if (b != m.contaBanco.end() && acrescerAberturaDoBanco(m, banco, t, b->second, fonte, restos) > 0)
            return b->second;
        const std::int64_t conta = b != m.contaBanco.end()
                                       ? b->second
                                       : contaBancoComo(banco, t, m.banco(grupo, QStringLiteral("001")), fonte, r);
        const QDate abertura(m.ano, 1, 1);
        // RD and OE are 0, so the sums of receipts, which ask for 1 in both, leave the opening
        // out.
        aberturas.gravar({++codigo,
                          m.contaResultadoAnterior,
                          conta,
                          grupo,
                          abertura,
                          restos,
                          m.cnpjEntidade,
                          0,
                          0,
                          "-",
                          QStringLiteral("Saldo de abertura de balanço %1").arg(m.ano),
                          "N",
                          fonte,
                          Competencia::doDia(abertura).mmaaaa(),
                          abertura,
                          m.operador,
                          QStringLiteral("0000"),
                          ++id,
                          2,
                          "F",
                          "P"});
        return conta;
    };
    std::int64_t cancelamento =
        banco.value(QStringLiteral("select coalesce(max(NUMERO_EST), 0) from TBCANCEL_RESTOS"), {}, &t).asInteger();
    std::int64_t liquidacao =
        banco.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBLIQUIDACAO_RP"), {}, &t).asInteger();
    const char* const fontes[] = {"111", "112", "113", "114", "115"};
    int n = 0;
    for (const char* f : fontes) {
        // Counted from 1, n gives the resto its number and its exercise and picks the one whose
        // payment is reversed.
        ++n;
        const QString fonte = QString::fromLatin1(f);
        // In group 2 the restos are numbered from 2980001, near the top of the group's range.
        const std::int64_t nemp = std::int64_t(grupo) * 1000000 + 980000 + n;
        // Odd n goes back two exercises and even n one: for 2022 the first resto is of 2020 and
        // the second of 2021. The date of the resto further down repeats this sum and must change
        // with it.
        const QString anoResto = QString::number(m.ano - 1 - n % 2);
        // `p` is the part already liquidated in its own exercise and `np` the part not yet
        // liquidated; together they are the commitment's value. This is why `p` also goes to
        // VALOR_LIQ_ANT, with nothing paid before.
        const Currency p = s.centavos(100000, 500000), np = s.centavos(200000, 800000);
        const QDate registro(m.ano, 1, 4);
        restos.gravar({nemp,
                       anoResto,
                       k[0],
                       QStringLiteral("12"),
                       k[1],
                       k[2],
                       k[3],
                       QStringLiteral("3390300000"),
                       fonte,
                       QStringLiteral("001"),
                       QDate(m.ano - 1 - n % 2, 12, 10),
                       credor.doc,
                       historicoDoEmpenho(QStringLiteral("RESTO DA EDUCACAO %1 - MATERIAL DE CONSUMO").arg(nemp),
                                          anoResto.toInt()),
                       credor.pj ? "2" : "1",
                       "2",
                       "1",
                       Competencia::doDia(registro).mmaaaa(),
                       registro,
                       p + np,
                       p,
                       np,
                       m.operador,
                       QStringLiteral("0000"),
                       p,
                       Currency(),
                       subelementoStnDoEmpenho(banco, QStringLiteral("3390300000"))});
        // The cash covers the whole resto, though less than that is paid during the year.
        const std::int64_t contaBanco = bancoDosRestos(fonte, p + np);
        // Liquidation, payment and cancellation fall in March, April and May, so that the payment
        // finds its parcel already liquidated.
        const QDate liquidado = proximoDiaUtil(QDate(m.ano, 3, 10)), pago = proximoDiaUtil(QDate(m.ano, 4, 15)),
                    cancelado = proximoDiaUtil(QDate(m.ano, 5, 20));
        // With `p` 3.000,00 and `np` 4.000,00, half of `np`, 2.000,00, is liquidated in the year.
        const Currency parteLiquidada = Currency::fromCents(np.cents() / 2);
        // The remainder drops the group from the number, 2980001 becoming 980001, which fits the
        // invoice's six digits.
        const DocumentoFiscal doc = documentoFiscal(QStringLiteral("3390300000"), QStringLiteral("001"), credor.doc,
                                                    credor.pj, liquidado, int(nemp % 1000000));
        liquidacoes.gravar({++liquidacao, 1, nemp, anoResto, liquidado, parteLiquidada,
                            Competencia::doDia(liquidado).mmaaaa(), m.operador, liquidado, doc.tipo,
                            notaOuNulo(doc, doc.numero), notaOuNulo(doc, doc.serie), notaOuNulo(doc, liquidado),
                            notaOuNulo(doc, parteLiquidada), doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave)});
        // All of `p` and half of what was just liquidated: 3.000,00 plus 1.000,00 make 4.000,00,
        // so some liquidated value is still owed at the year's end.
        const Currency valorPago = p + Currency::fromCents(parteLiquidada.cents() / 2);
        // The reversal repeats the paid parcel with its cheque and names it.
        std::int64_t pagamento = 0;
        QString cheque;
        // Only the second resto, of fonte 112, has a reversal, a tenth of the payment: 400,00 of
        // 4.000,00.
        for (int tpl : {1, 2}) {
            if (tpl == 2 && n != 2)
                continue;
            const Currency v = tpl == 1 ? valorPago : Currency::fromCents(valorPago.cents() / 10);
            // Uses the code the row below is about to take with ++codigo; the two must stay in
            // step. The reversal does not compute it again.
            if (tpl == 1)
                cheque = chequeDoMovimento(codigo + 1);
            // The payment is split between VL_PG_RPP, with `p`, and VL_PG_RPNP, with the rest:
            // 3.000,00 and 1.000,00. The reversal is charged wholly to VL_PG_RPNP. Braced lists
            // are evaluated from left to right, so the counters advance once per row, in column
            // order.
            caixa.gravar({++codigo,
                          m.contaRestosDoAno(anoResto),
                          contaBanco,
                          tpl,
                          tpl == 1 ? pago : proximoDiaUtil(pago.addDays(tpl - 1), true),
                          v,
                          credor.doc,
                          2,
                          2,
                          "-", // the restos form writes a reversal with "-" too
                          QStringLiteral("RP: %1/%2").arg(CompletarZeros(nemp, 7), anoResto),
                          v,
                          tpl == 1 ? QStringLiteral("PAGAMENTO DE RESTOS A PAGAR")
                                   : QStringLiteral("ESTORNO DE PAGAMENTO DE RESTOS A PAGAR"),
                          "N",
                          fonte,
                          1,
                          Competencia::doDia(pago).mmaaaa(),
                          pago,
                          nemp,
                          anoResto,
                          m.operador,
                          tpl == 1 ? p : Currency(),
                          tpl == 1 ? valorPago - p : v,
                          ++id,
                          2, // the previous exercise's resources, as the resto's lines
                          cheque,
                          tpl == 1 ? db::Value() : db::Value(pagamento),
                          detalheDaFonte(fonte, m.ano)});
            // After the row is written `id` is the payment's own, which the next pass stores as
            // ESTORNO_ID.
            if (tpl == 1)
                pagamento = id;
        }
        // A fifth of `np`, 800,00 of 4.000,00, marked "N" as not liquidated. With the half
        // liquidated above it takes seven tenths of `np`, so the cancellation never reaches into
        // the liquidated part.
        cancelamentos.gravar({++cancelamento, nemp, anoResto, k[0], cancelado, "N", Currency::fromCents(np.cents() / 5),
                              QStringLiteral("CANCELAMENTO DE RESTOS A PAGAR POR PRESCRICAO DO CREDOR"),
                              Competencia::doDia(cancelado).mmaaaa(), cancelado, m.operador});
    }
    // Payments and openings come from separate writers because their columns differ, but both add
    // to the TBCAIXA tally.
    conta(restos.tabela(), restos.linhas());
    conta(cancelamentos.tabela(), cancelamentos.linhas());
    conta(liquidacoes.tabela(), liquidacoes.linhas());
    conta(caixa.tabela(), caixa.linhas());
    conta(aberturas.tabela(), aberturas.linhas());
}

} // namespace tavrin::gerador
