#include "ConferenciaAno.h"

#include "CadastrosAno.h"
#include "DemonstrativosAno.h"
#include "FontesCobertasAno.h"
#include "GeradorAno.h"
#include "Insercao.h"
#include "LdoAberturaAno.h"

#include "core/CpfCnpj.h"
#include "execution/Decreto.h"
#include "execution/PagamentoEmpenho.h"
#include "execution/TabelaRegrasGravacao.h"
#include "fiscal/anexos/EdicoesRREO.h"

#include "db/Database.h"
#include "db/Query.h"
#include "planning/SaldoDotacao.h"
#include "planning/SqlDotacao.h"
#include "shell/CadastroEmpresa.h"
#include "shell/ConsultasSaldo.h"

#include <QDate>
#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <tuple>

namespace tavrin::gerador {

namespace {

struct TabelaSomada {
    const char* tabela;
    const char* coluna;
};
const TabelaSomada kTabelas[] = {
    {"TBEMPRESA", nullptr},
    {"TBORGAO", nullptr},
    {"TBACAO", nullptr},
    {"TBFORNEC", nullptr},
    {"TBPCONTAS", nullptr},
    {"TBCONTABIL", nullptr},
    {"TBGRUPOPCASP", nullptr},
    {"TBRECEITA", nullptr},
    {"TBLEIS", nullptr},
    {"DESPESA", "LEIATUAL"},
    {"RECEITA", "LEIATUAL"},
    {"TBLOADESPESAS", "VL_LEIATUAL"},
    {"TBLOARECEITA", "VL_LEIATUAL"},
    {"TBDECRETO", "VALOR"},
    {"TBREMANEJAMENTO", "VALOR"},
    {"TBEMPENHO", "VALOR"},
    {"TBESTORNOEMP", "VALOR"},
    {"TBLIQUIDACAO", "VALOR"},
    {"TBESTORNOLIQ", "VALOR"},
    {"TBCAIXA", "VALOR"},
    {"TBRESTOSAPG", "VALOR_EMP"},
    {"TBLIQUIDACAO_RP", "VALOR"},
    {"TBCANCEL_RESTOS", "VALOR"},
    {"TBRECEITACONTA", nullptr},
    {"TBTPPAGO", nullptr},
    {"TBLICITACAO", "VALOR"},
    {"TBLICIFORNEC", "VALOR"},
    {"TBCONTRATO", "VALOR"},
    {"TBADITIVOLICI", "VALOR"},
    {"TBOBRA", "VLORCADO"},
    {"TBBENS", "VALOR"},
    {"TBCONVENIO", "VALOR_CONV"},
    {"TBDIVIDACONSOLIDADA", "VALOR_PRINCIPAL"},
    {"TBJUROS_DIVIDA", "VALOR"},
    {"TBCATEGORIA_TRAB", nullptr},
    {"TBCBOSEFIP", nullptr},
    {"TBLDO", "VALOR01"},
    {"TBMOVEXERCANT", "VALOR"},
};

// The amount columns of a table: NUMERIC columns with decimals.
const QString kSqlColunasValor = QStringLiteral(R"(
select trim(rf.RDB$FIELD_NAME) from RDB$RELATION_FIELDS rf
  join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE
 where rf.RDB$RELATION_NAME = :tabela and f.RDB$FIELD_SCALE < 0
 order by rf.RDB$FIELD_POSITION)");

const QString kSqlAcoes = QStringLiteral(R"(select CODIGO, TIPO from TBACAO order by CODIGO)");
const QString kSqlEspecialidades = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, ESPECIALIDADE
  from TBLOADESPESAS where ANOLOA = :ano)");
// Every account, with the PCASP account it names and whether it takes
// entries, and whether its CODCONTA is in the older chart.
const QString kSqlContasPcasp = QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP, c.ESCRITURACAO,
       (select count(*) from TBCONTABIL k where k.CODCONTA = p.CODCONTA)
  from TBPCONTAS p left join TBCONTABIL_PCASP c on c.CODIGO = p.CONTABIL_PCASP
 order by p.CODIGO)");
// The registries with an account of their own whose account is missing
// from the chart or takes no entries.
const QString kSqlCadastrosPcasp = QStringLiteral(R"(
select 'Obra ' || o.NUMERO, o.CONTABIL_PCASP from TBOBRA o
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = o.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Bem ' || b.CODIGO, b.CONTABIL_PCASP from TBBENS b
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = b.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Dívida ' || d.ID_DIVIDA, d.CONTABIL_PCASP from TBDIVIDACONSOLIDADA d
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = d.CONTABIL_PCASP and c.ESCRITURACAO = 'S')
union all
select 'Juros ' || j.ID, j.CONTABIL_PCASP from TBJUROS_DIVIDA j
 where not exists (select 1 from TBCONTABIL_PCASP c where c.CODIGO = j.CONTABIL_PCASP and c.ESCRITURACAO = 'S'))");
// NREC codes the monthly update looks for: the forecast by revenue
// category, the fixed control codes and the commitments by expense category.
const QString kSqlNrecsProcurados = QStringLiteral(R"(
select distinct substring(CODIGO from 1 for 2) || '77000000' from TBLOARECEITA where ANOLOA = :ano
union
select distinct substring(NDESP from 1 for 2) || '22000000' from TBLOADESPESAS where ANOLOA = :ano)");
const char* const kNrecsFixos[] = {"9966000000", "4055000000", "4155000000", "4255000000",
                                   "4355000000", "4455000000", "4655000000", "4755000000"};
const QString kSqlContaPorNrec = QStringLiteral(R"(select count(*) from TBPCONTAS where NREC = :nrec)");
const QString kSqlFuncoesSemConta = QStringLiteral(R"(
select distinct d.FUNCAO from TBLOADESPESAS d
 where d.ANOLOA = :ano and not exists (select 1 from TBPCONTAS p where p.FUNCAO = d.FUNCAO))");
const QString kSqlContasRpExercicio = QStringLiteral(R"(select count(*) from TBPCONTAS where RPEXERCICIO = 'S')");
// Budget receipts whose revenue account is of another revenue code.
const QString kSqlReceitasForaDaConta = QStringLiteral(R"(
select c.CODIGO, c.CODRECEITA, p.CODIGO from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CHAVE
 where c.RD = 1 and c.OE = 1 and c.CODRECEITA <> p.NREC)");
// Cash rows a treasury form would not write, in one pass: an opening row
// debiting and crediting one account (it vanishes from the journal) or
// without the previous exercise's resources; a DC other than the form's,
// "+" on receipts (RD 1) and their reversals and "-" on every other kind (the
// cash balance reads a row's effect from DC and TPLANCAMENTO together); an
// empty FT_EXERCICIO.
const QString kSqlCaixaForaDosFormularios = QStringLiteral(R"(
select CODIGO, RD, OE, TPLANCAMENTO, DC, CODCONTA, CHAVE, FT_EXERCICIO from TBCAIXA
 where (RD = 0 and OE = 0 and (CODCONTA = CHAVE or CHAVE is null or FT_EXERCICIO is distinct from 2))
    or (RD = 1 and DC is distinct from '+') or (RD <> 1 and DC is distinct from '-')
    or FT_EXERCICIO is null or FT_EXERCICIO not in (1, 2))");
// The codes collected (1) and only forecast (0), each once.
const QString kSqlCodigosReceita = QStringLiteral(R"(
select CODRECEITA, max(ARRECADADA) from (
  select CODRECEITA, 1 ARRECADADA from TBCAIXA where RD = 1 and OE = 1
  union select CODIGO, 0 from TBLOARECEITA) group by 1)");
// The revenue rows of the editions the year is read under.
const QString kSqlReceitasVersoes = QStringLiteral(R"(
select CODIGO, VERSAO, CODIGOSTN from TBRECEITA where VERSAO in (1, :versao))");
// Forecast (LOA) and multi-year plan revenue rows of another edition than
// the program's.
const QString kSqlPrevisoesForaDaVersao = QStringLiteral(R"(
select 'TBLOARECEITA', CODIGO, VERSAO_REC from TBLOARECEITA where VERSAO_REC is distinct from :versao
union all
select 'RECEITA', CODIGO, VERSAO_REC from RECEITA where VERSAO_REC is distinct from :versao)");
// Commitments naming a work, asset, procurement or agreement that is not
// registered, or a procurement the creditor did not take part in.
const QString kSqlEmpenhosSemCadastro = QStringLiteral(R"(
select e.NEMP,
       iif(e.OBRA = 'S' and not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA), 1, 0),
       iif(e.BENS = 'S' and not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS), 1, 0),
       iif(e.NUMEROLICI is not null and not exists (select 1 from TBLICIFORNEC f
             where f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and f.UND_GESTORA = e.UND_GESTORA_LICI
               and f.FORNECEDOR = e.FORNECEDOR), 1, 0),
       iif(e.CONVENIO is not null and not exists (select 1 from TBCONVENIO v where v.NUMERO = e.CONVENIO), 1, 0)
  from TBEMPENHO e
 where (e.OBRA = 'S' and not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA))
    or (e.BENS = 'S' and not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS))
    or (e.NUMEROLICI is not null and not exists (select 1 from TBLICIFORNEC f
          where f.NUMERO = e.NUMEROLICI and f.TIPOLICI = e.TPLICI and f.UND_GESTORA = e.UND_GESTORA_LICI
            and f.FORNECEDOR = e.FORNECEDOR))
    or (e.CONVENIO is not null and not exists (select 1 from TBCONVENIO v where v.NUMERO = e.CONVENIO)))");
// Each participant's commitments of a procurement (net of annulments)
// against its contracts and amendments, as the commitment form limits them.
const QString kSqlLicitacoesAcimaDoContrato = QStringLiteral(R"(
select NUMERO, FORNECEDOR, LIMITE, EMPENHADO from (
select f.NUMERO, f.FORNECEDOR,
       coalesce(f.VALOR, 0) - coalesce(f.VALOR_ANO_ANTERIOR, 0)
         + (select coalesce(sum(a.VALOR), 0) from TBADITIVOLICI a
             where a.LICITACAO = f.NUMERO and a.TIPOLICI = f.TIPOLICI and a.UND_GESTORA = f.UND_GESTORA
               and a.FORNECEDOR = f.FORNECEDOR) LIMITE,
       (select coalesce(sum(e.VALOR), 0) from TBEMPENHO e
         where e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI and e.UND_GESTORA_LICI = f.UND_GESTORA
           and e.FORNECEDOR = f.FORNECEDOR)
       - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
           where e.NUMEROLICI = f.NUMERO and e.TPLICI = f.TIPOLICI and e.UND_GESTORA_LICI = f.UND_GESTORA
             and e.FORNECEDOR = f.FORNECEDOR) EMPENHADO
  from TBLICIFORNEC f) x
 where EMPENHADO > LIMITE)");
// The managing units the form would refuse or the MSC could not name:
// without one of the form's powers, or without a seven-digit municipality.
const QString kSqlUnidadesSemPoder = QStringLiteral(R"(
select UND_GESTORA, coalesce(MSC_PO, ''), coalesce(CODMUNICIPIO, '') from TBEMPRESA
 where coalesce(MSC_PO, '') not in (%1) or char_length(trim(coalesce(CODMUNICIPIO, ''))) <> 7
 order by UND_GESTORA)");

// Units without the address the SEFIP file carries for the unit and for its
// responsible party: street, number, district and a CEP of eight digits.
const QString kSqlUnidadesSemEndereco = QStringLiteral(R"(
select UND_GESTORA from TBEMPRESA
 where trim(coalesce(RUA, '')) = '' or trim(coalesce(NUMERO, '')) = '' or trim(coalesce(BAIRRO, '')) = ''
    or char_length(trim(coalesce(CEP, ''))) <> 8 or trim(coalesce(RUARESP, '')) = ''
    or trim(coalesce(NUMERORESP, '')) = '' or trim(coalesce(BAIRRORESP, '')) = ''
    or char_length(trim(coalesce(CEPRESP, ''))) <> 8
 order by UND_GESTORA)");
// What else the SEFIP file declares of each unit: the responsible party's
// CNPJ, the SAT/RAT rate and the FPAS, which must name a row of TFPAS.
const QString kSqlUnidadesDaSefip = QStringLiteral(R"(
select e.UND_GESTORA, trim(coalesce(e.CNPJRESP, '')), e.ALICSAT, trim(coalesce(e.FPAS, '')),
       (select count(*) from TFPAS f where f.CODFPA = e.FPAS)
  from TBEMPRESA e order by e.UND_GESTORA)");

// Work groups none of whose órgãos is a "Grupo Distinto": the login and
// "Mudar Grupo de Trabalho" list only those.
const QString kSqlGruposSemOrgaoDistinto = QStringLiteral(R"(
select GRUPO_CONT from TBORGAO group by GRUPO_CONT having max(coalesce(AUTARQUIA, 'N')) <> 'S' order by GRUPO_CONT)");

const QString kSqlDividasSemJuros = QStringLiteral(R"(
select d.ID_DIVIDA from TBDIVIDACONSOLIDADA d
 where not exists (select 1 from TBJUROS_DIVIDA j where j.ID_DIVIDA = d.ID_DIVIDA))");

// What the SEFIP and DIRF files read of creditors and payments.
const QString kSqlPrestadores = QStringLiteral(R"(
select f.CODIGO, f.PISPASEP, f.TIPOCREDOR,
       iif(f.CATEGORIA is not null and not exists (select 1 from TBCATEGORIA_TRAB c where c.CODIGO = f.CATEGORIA), 1, 0),
       iif(f.CBO is not null and not exists (select 1 from TBCBOSEFIP b where b.CODIGO = f.CBO), 1, 0)
  from TBFORNEC f
 where f.PISPASEP is not null or f.CATEGORIA is not null or f.CBO is not null)");
const QString kSqlBasesSefip = QStringLiteral(R"(
select c.ID, e.NDESP, c.VIBINSS, c.VIBIRRF, c.VIBRPPS from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP
 where c.RD = 2 and c.OE = 1)");
// Withholding rows whose key (CHAVE) is not a withholding account, and
// reversals of a withholding on another account or amount.
const QString kSqlRetencoesSemChave = QStringLiteral(R"(
select c.CODIGO, c.CHAVE from TBCAIXA c
 where c.RETENCAO = 'S' and not exists (select 1 from TBPCONTAS p where p.CODIGO = c.CHAVE and p.RETENCAO <> '0'))");
const QString kSqlEstornosDeRetencao = QStringLiteral(R"(
select e.CODIGO, r.CODIGO from TBCAIXA e join TBCAIXA r on r.ID = e.ESTORNO_ID
 where e.RD = 1 and e.TPLANCAMENTO = 2 and r.RETENCAO = 'S'
   and (e.CHAVE is distinct from r.CHAVE or e.VALOR <> r.VALOR or e.CODCONTA <> r.CODCONTA))");
// The LDO sets by report code and group.
const QString kSqlLdo = QStringLiteral(R"(
select RELATORIO, GRUPO, SEQUENCIA, VALOR01, VALOR04 from TBLDO order by RELATORIO, GRUPO, SEQUENCIA)");
// Incorporated bodies: a single-digit work group, a managing unit of their
// own, and bank accounts in the block of their digit.
const QString kSqlIncorporados = QStringLiteral(R"(
select o.CODIGO, o.GRUPO_CONT, (select count(*) from TBEMPRESA u where u.UND_GESTORA = o.UND_GESTORA)
  from TBORGAO o where o.INCORPORADO = 'S')");
const QString kSqlContasForaDoBloco = QStringLiteral(R"(
select p.CODIGO, o.CODIGO, o.GRUPO_CONT from TBPCONTAS p join TBORGAO o on o.GRUPO_CONT = p.GRUPO_CONTA
 where o.INCORPORADO = 'S' and (p.CODIGO < o.GRUPO_CONT * 10000 or p.CODIGO > o.GRUPO_CONT * 10000 + 9999))");
// The previous exercise's movement as the imports write it: bank accounts
// (TIPO 1) under their work group's managing unit, extra-budget accounts
// (TIPO 2), months of the previous exercise, one row per key.
const QString kSqlMovimentoAnterior = QStringLiteral(R"(
select m.CODIGO, m.PCONTAS, m.MMAA, m.TIPO, m.UND_GESTORA, p.TIPOCONTA, p.ACEITALAN, p.EXTRAORC,
       (select count(*) from TBORGAO o where o.UND_GESTORA = m.UND_GESTORA
           and (m.TIPO <> 1 or o.GRUPO_CONT = p.GRUPO_CONTA))
  from TBMOVEXERCANT m left join TBPCONTAS p on p.CODIGO = m.PCONTAS)");
// Transfers from a bank account straight into one of another work group.
const QString kSqlTransferenciasEntreGrupos = QStringLiteral(R"(
select c.CODIGO, a.CODIGO, a.GRUPO_CONTA, b.CODIGO, b.GRUPO_CONTA from TBCAIXA c
  join TBPCONTAS a on a.CODIGO = c.CODCONTA join TBPCONTAS b on b.CODIGO = c.CHAVE
 where c.RD = 3 and c.OE = 3 and a.TIPOCONTA = '1' and b.TIPOCONTA = '1' and a.GRUPO_CONTA <> b.GRUPO_CONTA)");
// By month: transfers granted (a 3.5 account receiving, CHAVE) and received
// (a 4.5 account giving, CODCONTA), the latter also on the legislature's
// accounts (group below '20000'), reversals subtracted.
const QString kSqlRepassesPorMes = QStringLiteral(R"(
select c.MMAA,
       sum(iif(k.CONTABIL_PCASP starting with '35', iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(g.CONTABIL_PCASP starting with '45', iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000',
               iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0))
  from TBCAIXA c join TBPCONTAS k on k.CODIGO = c.CHAVE join TBPCONTAS g on g.CODIGO = c.CODCONTA
 where c.RD = 3 and c.OE = 3 and (k.CONTABIL_PCASP starting with '35' or g.CONTABIL_PCASP starting with '45')
 group by c.MMAA)");
const QString kSqlDotacoesDoLegislativo = QStringLiteral(R"(
select count(*) from TBLOADESPESAS d join TBORGAO o on o.CODIGO = d.ORGAO where o.PODER = '1' and d.FONTE = '001')");
// The transfers a fifth of which goes to the FUNDEB, by the STN code of the
// revenue edition the program reads, as the Anexo VIII reads its deductions
// (lines 10.1 to 10.6): FPM, ICMS, the LC 87/96 relief, IPI on exports, ITR
// and IPVA.
const QString kCondicaoBasesFundeb =
    QStringLiteral("substring(r.CODIGOSTN from 1 for 8) in ('17180121', '17280111', '17180611', '17280131', "
                   "'17180151', '17280121')");
// By base and month: receipts and FUNDEB deductions, net of their reversals.
const QString kSqlFundebPorMes = QStringLiteral(R"(
select c.CODRECEITA, c.MMAA,
       sum(iif(c.TIPO_LAN_REC = 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(c.TIPO_LAN_REC = 3, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(c.TIPO_LAN_REC = 3, 1, 0))
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and %1
 group by c.CODRECEITA, c.MMAA)")
                                     .arg(kCondicaoBasesFundeb);
// The same of the previous exercises' months (tbReceitaExercAnt), by unit
// and fonte.
const QString kSqlFundebExercicioAnterior = QStringLiteral(R"(
select e.RECEITA, e.MMAA, sum(iif(e.TIPO_LAN_REC = 1, e.VALOR, 0)), sum(iif(e.TIPO_LAN_REC = 3, e.VALOR, 0))
  from TBRECEITAEXERCANT e join TBRECEITA r on r.CODIGO = e.RECEITA and r.VERSAO = e.VERSAO_REC
 where %1
 group by e.RECEITA, e.MMAA, e.UND_GESTORA, e.FONTE)")
                                                .arg(kCondicaoBasesFundeb);
// Payments of restos a pagar (and their reversals) not made from the
// previous exercise's resources of the resto's own fonte.
const QString kSqlRestosPagosForaDoExercicioAnterior = QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, coalesce(c.FT_EXERCICIO, ''), coalesce(c.TPPAGO, ''), r.FONTE
  from TBCAIXA c join TBRESTOSAPG r on r.NEMP = c.NEMP_RP and r.ANO = c.ANO_RP
 where c.RD = 2 and c.OE = 2 and (c.FT_EXERCICIO is distinct from 2 or c.TPPAGO is distinct from r.FONTE))");
// Commitments with a fonte detail: the appropriations carry none, so the
// credit of the fonte and its commitments would fall on different keys.
const QString kSqlEmpenhosComDetalhe = QStringLiteral(R"(
select NEMP, FONTE, DETALHE_FT from TBEMPENHO where coalesce(DETALHE_FT, '0000') <> '0000')");
// The accounts the monthly shares are granted and received on that the
// SAGRES transfer files do not take as passage accounts: a transfer kind
// from 1 to 89 and the other side's managing unit ("Unid. Gestora (Transf)").
const QString kSqlRepassesSemPassagem = QStringLiteral(R"(
select distinct p.CODIGO, p.TRANSFERENCIA, coalesce(p.UG_SAGRES, '')
  from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA or p.CODIGO = c.CHAVE
 where c.RD = 3 and (p.CONTABIL_PCASP starting with '35' or p.CONTABIL_PCASP starting with '45')
   and (p.TRANSFERENCIA is null or p.TRANSFERENCIA < 1 or p.TRANSFERENCIA > 89
        or not exists (select 1 from TBEMPRESA u where u.UND_GESTORA = p.UG_SAGRES)))");
// Commitments of a kind of service the year has not registered.
const QString kSqlEmpenhosSemTipoServico = QStringLiteral(R"(
select e.NEMP, e.TPSERVICO from TBEMPENHO e
 where not exists (select 1 from TBTPSERVICODESP t where t.CODIGO = e.TPSERVICO))");
// The converter account of net equity the opening rows are written against.
const int kContaConversora = 206;
// The converter as the chart's window keeps one: "7 - Interferencial",
// "Conta de Transferência" 0, on PCASP 237110200, with its fontes.
const QString kSqlConversora = QStringLiteral(R"(
select CONTABIL_PCASP, TIPOCONTA, coalesce(TRANSFERENCIA, 0),
       (select count(*) from TBTPPAGO f where f.PCONTAS = p.CODIGO and f.ATIVA = 'S')
  from TBPCONTAS p where CODIGO = :conta)");
const QString kSqlAberturasSemConversora = QStringLiteral(R"(
select CODIGO from TBCAIXA where RD = 0 and OE = 0 and CODCONTA <> :conta and CHAVE <> :conta)");

const QString kSqlEmpenhos = QStringLiteral(R"(
select e.NEMP, e.VALOR, e.DATA, e.MMAA, o.GRUPO_CONT
  from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO)");
const QString kSqlAnulacoes = QStringLiteral(R"(
select a.CODIGO, a.EMPENHO, a.VALOR, a.DATA, a.MMAA from TBESTORNOEMP a)");
const QString kSqlLiquidacoes = QStringLiteral(R"(
select l.EMPENHO, l.VALOR, l.DATA, l.MMAA from TBLIQUIDACAO l)");
const QString kSqlEstornosLiq = QStringLiteral(R"(
select l.EMPENHO, l.VALOR, l.DATA, l.MMAA from TBESTORNOLIQ l)");
// Budget payments (entries and reversals) by commitment.
const QString kSqlPagamentos = QStringLiteral(R"(
select c.NEMP, c.VL_EMP, c.TPLANCAMENTO, c.DATAMOV, c.MMAA from TBCAIXA c
 where c.RD = 2 and c.OE = 1
 order by c.ID)");
// Payment rows and retention rows, matched by code and commitment here
// (tbCaixa has no index on CODIGO).
const QString kSqlPagamentosRetencoes = QStringLiteral(R"(
select c.CODIGO, c.NEMP, c.VALOR, c.VL_EMP, c.RD from TBCAIXA c
 where c.TPLANCAMENTO = 1 and ((c.RD = 2 and c.OE = 1) or (c.RD = 1 and c.RETENCAO = 'S' and c.NEMP is not null)))");
// Appropriations with their credit columns beside the decrees and
// reallocations that moved them.
QString sqlDotacoes()
{
    const QString d = QStringLiteral("d");
    return QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE,
       coalesce(VL_SUP, 0) - coalesce(%1, 0), coalesce(VL_ESP, 0) - coalesce(%2, 0), coalesce(VL_EXT, 0) - coalesce(%3, 0),
       coalesce(VL_ANU, 0) - coalesce(%4, 0), coalesce(VL_REMANDEB, 0) - coalesce(%5, 0),
       coalesce(VL_REMANCRED, 0) - coalesce(%6, 0)
  from TBLOADESPESAS d where ANOLOA = :ano
 order by ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE)")
        .arg(sqldot::somaDecreto(d, QStringLiteral("S")), sqldot::somaDecreto(d, QStringLiteral("E")),
             sqldot::somaDecreto(d, QStringLiteral("X")), sqldot::somaDecreto(d, QStringLiteral("A")),
             sqldot::somaRemanejamento(d, QStringLiteral("S")), sqldot::somaRemanejamento(d, QStringLiteral("A")));
}
// Every movement of an appropriation's free balance by its day: the budget
// and the reservations before the year, credits of decrees and
// reallocations, their annulments, commitments and commitment annulments.
// The commitment form reads the balance on the day it saves, with only the
// credits dated up to then, so the balance must hold at the end of every day.
QString sqlMovimentosDotacao()
{
    const QString k = QStringLiteral("ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE");
    const QString ke = QStringLiteral("e.ORGAO, e.FUNCAO, e.SUBFUNCAO, e.PROGRAMA, e.ACAO, e.NDESP, e.FONTE");
    return QStringLiteral(R"(
select %1, cast(null as date) DATA, coalesce(VL_LEIATUAL, 0) VALOR, 0 TIPO from TBLOADESPESAS where ANOLOA = :ano
union all
select %1, cast(null as date), -(coalesce(VALORRESERVA, 0) - coalesce(VALORLIBERADO, 0)), 2 from TBRESERVAORC
union all
select %1, DATA, iif(TIPO = 'A', -VALOR, VALOR), 2 from TBDECRETO where TIPO in ('S', 'E', 'X', 'A')
union all
select %1, DATA, iif(TIPO = 'A', -VALOR, VALOR), 2 from TBREMANEJAMENTO where TIPO in ('S', 'A')
union all
select %1, DATA, -VALOR, 1 from TBEMPENHO
union all
select %2, a.DATA, a.VALOR, 2 from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO
 order by 1, 2, 3, 4, 5, 6, 7, 8 nulls first, 10)")
        .arg(k, ke);
}
const QString kSqlRestos = QStringLiteral(R"(
select r.NEMP, r.ANO, r.VALOR_RP_P, r.VALOR_RP_NP,
       (select coalesce(sum(l.VALOR), 0) from TBLIQUIDACAO_RP l where l.EMPENHO = r.NEMP and l.ANO = r.ANO) LIQUIDADO,
       (select coalesce(sum(c.VALOR), 0) from TBCANCEL_RESTOS c where c.NEMP = r.NEMP and c.ANO = r.ANO and c.LIQUIDADO = 'S') CANC_P,
       (select coalesce(sum(c.VALOR), 0) from TBCANCEL_RESTOS c where c.NEMP = r.NEMP and c.ANO = r.ANO and c.LIQUIDADO = 'N') CANC_NP,
       (select coalesce(sum(iif(c.TPLANCAMENTO = 2, -c.VL_PG_RPP, c.VL_PG_RPP)), 0) from TBCAIXA c
         where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2) PAGO_P,
       (select coalesce(sum(iif(c.TPLANCAMENTO = 2, -c.VL_PG_RPNP, c.VL_PG_RPNP)), 0) from TBCAIXA c
         where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2) PAGO_NP
  from TBRESTOSAPG r)");

// The sequences of the database the program numbers rows with.
const QString kSqlSequencias = QStringLiteral(R"(
select trim(RDB$GENERATOR_NAME) from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) = 0 order by 1)");
// Movements and budget rows whose fonte the year's table of fontes (the
// edition of its exercise) does not have, with the editions that have it:
// the MSC would carry an FR of no fonte and the statements a fonte without
// description.
const QString kSqlFontesForaDoAno = QStringLiteral(R"(
select x.ONDE, x.FONTE, (select list(distinct f.VERSAO) from TBFONTE f where f.CODIGO = x.FONTE) from (
select 'Movimento ' || c.CODIGO || ' (RD ' || c.RD || ', OE ' || c.OE || ')' ONDE, coalesce(c.TPPAGO, '') FONTE
  from TBCAIXA c
 where not exists (select 1 from TBFONTE f where f.CODIGO = c.TPPAGO and f.VERSAO = :versao)
union all
select 'Dotação ' || d.SEQUENCIA, d.FONTE from TBLOADESPESAS d
 where not exists (select 1 from TBFONTE f where f.CODIGO = d.FONTE and f.VERSAO = :versao)
union all
select 'Empenho ' || e.NEMP, e.FONTE from TBEMPENHO e
 where not exists (select 1 from TBFONTE f where f.CODIGO = e.FONTE and f.VERSAO = :versao)
union all
select 'Restos a pagar ' || r.NEMP || '/' || r.ANO, r.FONTE from TBRESTOSAPG r
 where not exists (select 1 from TBFONTE f where f.CODIGO = r.FONTE and f.VERSAO = :versao)) x)");
// The edition of the fontes (TBFONTE.VERSAO) of an exercise: 2 up to 2021,
// 3 (the table of 500 to 899) from 2022.
int versaoFonteDoExercicio(int ano)
{
    return ano >= 2022 ? 3 : 2;
}
const QString kSqlLeisPorTipo = QStringLiteral(R"(
select count(*), min(coalesce(VALOR, 0)) from TBLEIS where TIPO = :tipo)");
// The people the export files name: each unit's manager and the DIRF
// responsible, each body's officer, and whether it orders expense.
const QString kSqlGestores = QStringLiteral(R"(
select 'Unidade gestora ' || UND_GESTORA, 'gestor', coalesce(CPF_GESTOR, '') from TBEMPRESA
union all
select 'Unidade gestora ' || UND_GESTORA, 'responsável da DIRF', coalesce(CPFRESP, '') from TBEMPRESA
union all
select 'Órgão ' || CODIGO, 'ordenador de despesa', coalesce(CPF, '') from TBORGAO where ORDENADOR = 'S')");
const QString kSqlOrdenadores = QStringLiteral(R"(select count(*) from TBORGAO where ORDENADOR = 'S')");
// Restos a pagar whose columns of the earlier exercises do not make their
// processed and unprocessed balances (what the next carry reads).
const QString kSqlRestosSemAnteriores = QStringLiteral(R"(
select NEMP, ANO, VALOR_LIQ_ANT from TBRESTOSAPG
 where VALOR_LIQ_ANT is null
    or VALOR_LIQ_ANT - coalesce(VALOR_PG_ANT, 0) <> coalesce(VALOR_RP_P, 0)
    or coalesce(VALOR_EMP, 0) - coalesce(VALOR_CANC_ANT, 0) - VALOR_LIQ_ANT <> coalesce(VALOR_RP_NP, 0))");
// Receipts of the city's taxes (codes of its chart, 11...) of a kind read
// from two digits: the eighth of the city's code (3 dívida ativa, 5 and 7
// fines, 6 and 8 interest, of the tax or of its dívida ativa) and the eighth
// of the nature the edition of the journal links it to (3 dívida ativa, 2
// and 4 fines and interest of the tax and of its dívida ativa).
const QString kSqlCobrancas = QStringLiteral(R"(
select count(*) from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1 and c.CODRECEITA starting with '11'
   and position(substring(c.CODRECEITA from 8 for 1) in cast(:codigo as varchar(4))) > 0
   and position(substring(r.CODIGOSTN from 8 for 1) in cast(:natureza as varchar(4))) > 0)");
// Restos a pagar of a debt element (71 to 77, 91) liquidated and paid in
// the year.
const QString kSqlRestosDaDivida = QStringLiteral(R"(
select count(*) from TBRESTOSAPG r
 where substring(r.NDESP from 5 for 2) in ('71', '72', '73', '74', '75', '76', '77', '91')
   and exists (select 1 from TBLIQUIDACAO_RP l where l.EMPENHO = r.NEMP and l.ANO = r.ANO)
   and exists (select 1 from TBCAIXA c where c.NEMP_RP = r.NEMP and c.ANO_RP = r.ANO and c.RD = 2 and c.OE = 2
                 and c.TPLANCAMENTO = 1 and c.VL_PG_RPNP > 0))");
// Payments of restos a pagar made with withholdings (the gross above the
// net), and those whose gross is not the net plus the withholdings written
// under the same code and parcel.
const QString kSqlRestosPagosComRetencao = QStringLiteral(R"(
select count(*) from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null and c.VL_EMP > c.VALOR)");
const QString kSqlRestosPagosSemFechar = QStringLiteral(R"(
select c.CODIGO, c.NEMP_RP, c.ANO_RP, c.VL_EMP, c.VALOR,
       (select coalesce(sum(x.VALOR), 0) from TBCAIXA x
         where x.CODIGO = c.CODIGO and x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP and x.PARCELA = c.PARCELA
           and x.RD = 1 and x.RETENCAO = 'S' and x.TPLANCAMENTO = 1) RETIDO
  from TBCAIXA c
 where c.RD = 2 and c.OE = 2 and c.TPLANCAMENTO = 1 and c.NEMP_RP is not null
   and c.VL_EMP <> c.VALOR + (select coalesce(sum(x.VALOR), 0) from TBCAIXA x
                               where x.CODIGO = c.CODIGO and x.NEMP_RP = c.NEMP_RP and x.ANO_RP = c.ANO_RP
                                 and x.PARCELA = c.PARCELA and x.RD = 1 and x.RETENCAO = 'S'
                                 and x.TPLANCAMENTO = 1))");
// Liquidations reversed of a commitment of a debt element (71 to 77, 91)
// that names its registered debt.
const QString kSqlEstornosLiqDaDivida = QStringLiteral(R"(
select count(*) from TBESTORNOLIQ l join TBEMPENHO e on e.NEMP = l.EMPENHO
 where substring(e.NDESP from 5 for 2) in ('71', '72', '73', '74', '75', '76', '77', '91')
   and exists (select 1 from TBDIVIDACONSOLIDADA d where d.ID_DIVIDA = e.DIVIDACONSOLIDADA))");
// Commitments of an appropriation the budget does not have: the commitment
// form offers only the year's appropriations.
const QString kSqlEmpenhosSemDotacao = QStringLiteral(R"(
select e.NEMP, e.ORGAO || '.' || e.FUNCAO || '.' || e.SUBFUNCAO || '.' || e.PROGRAMA || '.' || e.ACAO || '.' ||
       e.NDESP || '.' || e.FONTE
  from TBEMPENHO e
 where not exists (select 1 from TBLOADESPESAS d where d.ANOLOA = e.ANOLOA and d.ORGAO = e.ORGAO
                     and d.FUNCAO = e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO and d.PROGRAMA = e.PROGRAMA
                     and d.ACAO = e.ACAO and d.NDESP = e.NDESP and d.FONTE = e.FONTE))");
// Appropriations without the amounts the budget form demands: the proposal
// and the law (zero for a special credit's), and some credit to spend.
const QString kSqlDotacoesSemValores = QStringLiteral(R"(
select ORGAO || '.' || FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || ACAO || '.' || NDESP || '.' || FONTE
  from TBLOADESPESAS
 where ANOLOA = :ano
   and (VL_PROPOSTA is null or VL_LEIATUAL is null
        or coalesce(VL_LEIATUAL, 0) + coalesce(VL_SUP, 0) + coalesce(VL_ESP, 0) + coalesce(VL_EXT, 0)
           + coalesce(VL_REMANDEB, 0) <= 0))");
// Commitments and restos a pagar whose sub-element is not one of their
// element's (TBSUBELEMENTO), where the element has any: the commitment form
// offers only those.
const QString kSqlSubelementosForaDoCadastro = QStringLiteral(R"(
select 'Empenho', x.NEMP, x.NDESP, x.SUBELEMENTO from TBEMPENHO x
 where exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2))
   and not exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2)
                     and s.COD_SUBELEMENTO = x.SUBELEMENTO)
union all
select 'Resto a pagar', x.NEMP, x.NDESP, x.SUBELEMENTO from TBRESTOSAPG x
 where exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2))
   and not exists (select 1 from TBSUBELEMENTO s where s.COD_ELEMENTO = substring(x.NDESP from 5 for 2)
                     and s.COD_SUBELEMENTO = x.SUBELEMENTO))");

struct Movimento {
    QDate data;
    Currency valor;
    int ordem;
}; // ordem: 0 liquidation, 1 reversal, 2 payment

struct Vida {
    Currency valor, anulado;
    std::vector<Movimento> movimentos;
};

QString competenciaDe(const QDate& d)
{
    return QStringLiteral("%1%2").arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.year());
}

// Collects failures, keeping only the first few of each rule.
struct Falhas {
    QStringList& lista;
    std::map<QString, int> porRegra;
    void operator()(const QString& regra, const QString& texto)
    {
        const int n = ++porRegra[regra];
        if (n <= 5)
            lista << texto;
        else if (n == 6)
            lista << QStringLiteral("%1: mais ocorrências omitidas").arg(regra);
    }
};

void abrirConsulta(db::Query& q, const QString& sql, const db::Params& p)
{
    q.setSql(sql);
    q.bind(p);
    q.open();
}

QString dinheiro(Currency c)
{
    return c.format();
}

// The registries the journal, the monthly update and the reports read.
void conferirCadastros(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    abrir(kSqlAcoes);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString(), tipo = q.field(1).asString();
        const bool especial = codigo.startsWith(u'0');
        if (!QStringList{"P", "A", "E"}.contains(tipo) || especial != (tipo == u"E"))
            falha(QStringLiteral("acao"), QStringLiteral("Ação %1 com tipo '%2'").arg(codigo, tipo));
    }
    abrir(kSqlEspecialidades, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(6).asString();
        if (q.field(7).asInt() != especialidadeDaFonte(fonte) || q.field(7).isNull()) {
            QStringList k;
            for (int i = 0; i < 7; ++i)
                k << q.field(i).asString();
            falha(QStringLiteral("especialidade"), QStringLiteral("Dotação %1 com especialidade %2 para a fonte %3")
                                                       .arg(k.join(u'.'), q.field(7).asString(), fonte));
        }
    }
    abrir(kSqlContasPcasp);
    for (; !q.eof(); q.next()) {
        if (q.field(2).asString() != u"S")
            falha(QStringLiteral("pcasp"), QStringLiteral("Conta %1 sem conta PCASP que aceite lançamentos ('%2')")
                                               .arg(q.field(0).asString(), q.field(1).asString()));
        if (q.field(3).asInteger() == 0)
            falha(QStringLiteral("contabil"),
                  QStringLiteral("Conta %1 sem a sua conta contábil em TBCONTABIL").arg(q.field(0).asString()));
    }
    abrir(kSqlCadastrosPcasp);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("pcasp"), QStringLiteral("%1 sem conta PCASP que aceite lançamentos ('%2')")
                                           .arg(q.field(0).asString(), q.field(1).asString()));

    QStringList nrecs;
    abrir(kSqlNrecsProcurados, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        nrecs << q.field(0).asString();
    for (const char* n : kNrecsFixos)
        nrecs << QString::fromLatin1(n);
    for (const QString& nrec : nrecs)
        if (banco.value(kSqlContaPorNrec, {{"nrec", nrec}}).asInteger() == 0)
            falha(QStringLiteral("controle"), QStringLiteral("Falta a conta de controle de receita %1").arg(nrec));
    abrir(kSqlFuncoesSemConta, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("controle"), QStringLiteral("Falta a conta da função %1").arg(q.field(0).asString()));
    if (banco.value(kSqlContasRpExercicio).asInteger() == 0)
        falha(QStringLiteral("controle"), QStringLiteral("Falta a conta de empenhos a pagar (RPEXERCICIO 'S')"));

    abrir(kSqlReceitasForaDaConta);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("receita"), QStringLiteral("Receita %1 do movimento %2 na conta %3 de outro código")
                                             .arg(q.field(1).asString(), q.field(0).asString(), q.field(2).asString()));

    abrir(kSqlEmpenhosSemCadastro);
    for (; !q.eof(); q.next()) {
        QStringList faltam;
        const char* const nomes[] = {"obra", "bem", "licitação com o credor", "convênio"};
        for (int i = 0; i < 4; ++i)
            if (q.field(1 + i).asInt() == 1)
                faltam << QString::fromUtf8(nomes[i]);
        falha(QStringLiteral("cadastro"), QStringLiteral("Empenho %1 aponta para %2 não cadastrado")
                                              .arg(q.field(0).asString(), faltam.join(QStringLiteral(", "))));
    }
    abrir(kSqlLicitacoesAcimaDoContrato);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("contrato"),
              QStringLiteral("Licitação %1: empenhado %2 ao fornecedor %3 acima do contrato %4")
                  .arg(q.field(0).asString(), dinheiro(q.field(3).asCurrency()), q.field(1).asString(),
                       dinheiro(q.field(2).asCurrency())));
    QStringList poderes;
    for (const QString& p : kPoderesOrgao)
        poderes << u'\'' + p.left(5) + u'\'';
    abrir(kSqlUnidadesSemEndereco);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("endereco"),
              QStringLiteral("Unidade gestora %1 sem o endereço (rua, número, bairro e CEP) que a SEFIP leva")
                  .arg(q.field(0).asString()));
    abrir(kSqlUnidadesDaSefip);
    for (; !q.eof(); q.next()) {
        const QString cnpj = q.field(1).asString();
        const bool rat = !q.field(2).isNull() && q.field(2).asCurrency() > Currency() &&
                         q.field(2).asCurrency() < Currency::fromUnits(10);
        if (!ValidarCNPJ(cnpj) || !rat || q.field(4).asInteger() == 0)
            falha(QStringLiteral("sefip da unidade"),
                  QStringLiteral("Unidade gestora %1 com CNPJ do responsável '%2', alíquota SAT/RAT '%3' e FPAS '%4': "
                                 "a geração da SEFIP pede um CNPJ válido, uma alíquota acima de 0 e abaixo de 10 e um "
                                 "FPAS da tabela TFPAS")
                      .arg(q.field(0).asString(), cnpj,
                           q.field(2).isNull() ? QString() : q.field(2).asCurrency().format(), q.field(3).asString()));
    }
    abrir(kSqlGruposSemOrgaoDistinto);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("grupo distinto"),
              QStringLiteral("Grupo de trabalho %1 sem órgão de \"Grupo Distinto\" = \"Sim\": \"Mudar Grupo de "
                             "Trabalho\" não o oferece")
                  .arg(q.field(0).asString()));
    abrir(kSqlUnidadesSemPoder.arg(poderes.join(u',')));
    for (; !q.eof(); q.next())
        falha(QStringLiteral("unidade"), QStringLiteral("Unidade gestora %1 com Poder/Orgão '%2' e município '%3'")
                                             .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString()));
    abrir(kSqlDividasSemJuros);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("juros"), QStringLiteral("Dívida %1 sem juros").arg(q.field(0).asString()));
}

// What the export files, the incorporation import and the opening of the
// next exercise read: service providers, SEFIP bases and withholding keys,
// the LDO sets, incorporated bodies, the previous exercise's movement and
// the converter account.
void conferirArquivosExternos(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    std::set<QString> pisVistos;
    abrir(kSqlPrestadores);
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString(), pis = q.field(1).asString();
        if (!pis.isEmpty()) {
            bool valido = false;
            try {
                valido = pis.size() == 11 && ValidarPIS(pis);
            } catch (const std::invalid_argument&) {}
            if (!valido)
                falha(QStringLiteral("pis"),
                      QStringLiteral("Credor %1 com PIS/PASEP %2 de dígito inválido").arg(codigo, pis));
            if (!pisVistos.insert(pis).second)
                falha(QStringLiteral("pis"), QStringLiteral("PIS/PASEP %1 em mais de um credor").arg(pis));
            if (q.field(2).asString() != u"1")
                falha(QStringLiteral("pis"),
                      QStringLiteral("Credor %1 com PIS/PASEP sem ser pessoa física").arg(codigo));
        }
        if (q.field(3).asInt() == 1 || q.field(4).asInt() == 1)
            falha(QStringLiteral("sefip"),
                  QStringLiteral("Credor %1 com categoria ou CBO fora das tabelas da SEFIP").arg(codigo));
    }
    abrir(kSqlBasesSefip);
    for (; !q.eof(); q.next()) {
        SituacaoEmpenho e;
        e.ndesp = q.field(1).asString();
        for (int i = 2; i < 5; ++i) {
            const bool vazio = q.field(i).isNull();
            const Currency v = q.field(i).asCurrency();
            if ((!e.temBaseSefip() && !vazio) || v < Currency() || v > Currency::fromUnits(100))
                falha(QStringLiteral("basesefip"),
                      QStringLiteral("Pagamento %1 do elemento %2 com base da SEFIP %3: o formulário não a grava")
                          .arg(q.field(0).asString(), e.ndesp.left(6), v.format()));
        }
    }
    abrir(kSqlRetencoesSemChave);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("chave"),
              QStringLiteral("Retenção do movimento %1 sem a chave da conta de retenção ('%2')")
                  .arg(q.field(0).asString(), q.field(1).asString()));
    abrir(kSqlEstornosDeRetencao);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("chave"), QStringLiteral("Estorno %1 da retenção do movimento %2 em outra conta ou valor")
                                           .arg(q.field(0).asString(), q.field(1).asString()));

    // LDO: every report code with its rows, the goals of the reference year
    // those of the budget, and the new continuing expenses within the margin.
    std::map<std::tuple<int, int, int>, std::pair<Currency, Currency>> ldo;
    abrir(kSqlLdo);
    for (; !q.eof(); q.next())
        ldo[{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asInt()}] = {q.field(3).asCurrency(),
                                                                             q.field(4).asCurrency()};
    auto tem = [&](int relatorio, int grupo) {
        const auto i = ldo.lower_bound({relatorio, grupo, 0});
        return i != ldo.end() && std::get<0>(i->first) == relatorio && std::get<1>(i->first) == grupo;
    };
    for (const auto& [relatorio, grupos] : std::vector<std::pair<int, std::vector<int>>>{{1, {1}},
                                                                                         {2, {1}},
                                                                                         {3, {1}},
                                                                                         {4, {1, 2}},
                                                                                         {5, {1}},
                                                                                         {6, {1, 2}},
                                                                                         {7, {1, 2, 3}},
                                                                                         {8, {1}},
                                                                                         {9, {1}},
                                                                                         {99, {1}}})
        for (int grupo : grupos)
            if (!tem(relatorio, grupo))
                falha(QStringLiteral("ldo"),
                      QStringLiteral("LDO sem o relatório %1 grupo %2").arg(relatorio).arg(grupo));
    const db::Params doAno{{"ano", QString::number(ano)}};
    const Currency receita = banco.value(kSqlReceitaPrevista, doAno).asCurrency();
    const Currency despesa = banco.value(kSqlDespesaFixada, doAno).asCurrency();
    auto valor = [&](int relatorio, int grupo, int seq) {
        const auto i = ldo.find({relatorio, grupo, seq});
        return i == ldo.end() ? std::pair<Currency, Currency>{} : i->second;
    };
    if (valor(2, 1, 1).first != receita || valor(2, 1, 3).first != despesa)
        falha(QStringLiteral("ldo"), QStringLiteral("Metas anuais da LDO (receita %1, despesa %2) diferem do orçamento "
                                                    "(receita %3, despesa %4)")
                                         .arg(valor(2, 1, 1).first.format(), valor(2, 1, 3).first.format(),
                                              receita.format(), despesa.format()));
    for (int seq = 1; seq <= 7; ++seq)
        if (valor(4, 1, seq).second != valor(2, 1, seq).first)
            falha(QStringLiteral("ldo"),
                  QStringLiteral("Metas comparadas da LDO: linha %1 do ano de referência difere das metas anuais")
                      .arg(seq));
    const Currency margem = valor(9, 1, 1).first - valor(9, 1, 2).first - valor(9, 1, 3).first + valor(9, 1, 4).first;
    if (valor(9, 1, 5).first > margem)
        falha(QStringLiteral("ldo"), QStringLiteral("Novas DOCC %1 acima da margem bruta %2")
                                         .arg(valor(9, 1, 5).first.format(), margem.format()));

    abrir(kSqlIncorporados);
    for (; !q.eof(); q.next())
        if (q.field(1).asInt() < 1 || q.field(1).asInt() > 9 || q.field(2).asInt() == 0)
            falha(QStringLiteral("incorporado"),
                  QStringLiteral("Órgão incorporado %1 sem grupo de um dígito ou sem a sua unidade gestora")
                      .arg(q.field(0).asString()));
    abrir(kSqlContasForaDoBloco);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("incorporado"),
              QStringLiteral("Conta %1 do órgão incorporado %2 fora do bloco %3")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString() + QStringLiteral("0000")));

    std::set<std::tuple<int, QString, QString, int>> chaves;
    abrir(kSqlMovimentoAnterior);
    const QString anterior = QString::number(ano - 1);
    for (; !q.eof(); q.next()) {
        const int tipo = q.field(3).asInt();
        const QString mmaa = q.field(2).asString();
        const bool conta = tipo == 1   ? q.field(5).asString() == u"1" && q.field(6).asString() == u"S"
                           : tipo == 2 ? !q.field(7).isNull() && q.field(7).asInt() != 0
                                       : false;
        if (!conta || mmaa.mid(2) != anterior || q.field(8).asInt() == 0 ||
            !chaves.insert({q.field(1).asInt(), mmaa, q.field(4).asString(), tipo}).second)
            falha(QStringLiteral("exercant"),
                  QStringLiteral("Movimento do exercício anterior %1 (conta %2, %3, tipo %4, unidade %5) fora do que "
                                 "a importação grava")
                      .arg(q.field(0).asString(), q.field(1).asString(), mmaa)
                      .arg(tipo)
                      .arg(q.field(4).asString()));
    }
    abrir(kSqlConversora, {{"conta", kContaConversora}});
    if (q.eof() || !q.field(0).asString().startsWith(u"23"))
        falha(QStringLiteral("conversora"), QStringLiteral("Falta a conta conversora 0206 do patrimônio líquido"));
    else if (q.field(0).asString() != u"237110200" || q.field(1).asString() != u"7" || q.field(2).asInt() != 0 ||
             q.field(3).asInt() == 0)
        falha(QStringLiteral("conversora"),
              QStringLiteral("Conversora 0206 na conta PCASP %1, tipo '%2', transferência %3, %4 fonte(s): a "
                             "importação pede 237110200, \"7 - Interferencial\", transferência 0 e uma fonte")
                  .arg(q.field(0).asString(), q.field(1).asString())
                  .arg(q.field(2).asInt())
                  .arg(q.field(3).asInt()));
    abrir(kSqlAberturasSemConversora, {{"conta", kContaConversora}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("conversora"),
              QStringLiteral("Abertura %1 sem a conta conversora 0206").arg(q.field(0).asString()));
}

// The cash rows as the treasury forms write them, and the revenue codes
// under the editions the program reads.
void conferirTesouraria(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlCaixaForaDosFormularios);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString();
        const int rd = q.field(1).asInt();
        const QString dc = q.field(4).asString(), formulario = rd == 1 ? QStringLiteral("+") : QStringLiteral("-");
        const db::Value ft = q.field(7);
        if (rd == 0 && q.field(2).asInt() == 0 && (q.field(6).isNull() || q.field(5).asInt() == q.field(6).asInt()))
            falha(QStringLiteral("abertura"),
                  QStringLiteral("Abertura %1 debita e credita a conta %2: o saldo some do diário")
                      .arg(codigo, q.field(5).asString()));
        else if (rd == 0 && q.field(2).asInt() == 0 && !ft.isNull() && ft.asInt() != 2)
            falha(
                QStringLiteral("abertura"),
                QStringLiteral("Abertura %1 com FT_EXERCICIO '%2' (o formulário grava 2)").arg(codigo, ft.asString()));
        if (dc != formulario)
            falha(QStringLiteral("dc"),
                  QStringLiteral("%1 %2 (RD %3, OE %4) com DC '%5': o formulário grava '%6'")
                      .arg(rd != 0 && q.field(3).asInt() == 2 ? QStringLiteral("Estorno") : QStringLiteral("Movimento"),
                           codigo, q.field(1).asString(), q.field(2).asString(), dc, formulario));
        if (ft.isNull() || (ft.asInt() != 1 && ft.asInt() != 2))
            falha(QStringLiteral("ft_exercicio"), QStringLiteral("Movimento %1 (RD %2, OE %3) com FT_EXERCICIO '%4'")
                                                      .arg(codigo, q.field(1).asString(), q.field(2).asString(),
                                                           ft.isNull() ? QString() : ft.asString()));
    }

    // Every code collected or forecast is of the category (the first digit)
    // of its STN code in each edition, as Anexo I classifies by the one and
    // the statements by the other; every code collected has its STN code in
    // the program's edition.
    std::map<std::pair<QString, int>, QString> stn; // (code, edition) -> STN code
    q.setSql(kSqlReceitasVersoes);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next())
        stn[{q.field(0).asString().trimmed(), q.field(1).asInt()}] = q.field(2).asString().trimmed();
    q.setSql(kSqlCodigosReceita);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed();
        for (const int versao : {1, kVersaoReceitaFiscal}) {
            const auto i = stn.find({codigo, versao});
            if (i != stn.end() && !codigo.isEmpty() && !codigo.startsWith(u'9') && !i->second.isEmpty() &&
                i->second.at(0) != codigo.at(0))
                falha(QStringLiteral("categoria"),
                      QStringLiteral("Receita %1 (versão %2) ligada ao código STN %3 de outra categoria")
                          .arg(codigo)
                          .arg(versao)
                          .arg(i->second));
        }
        const auto v = stn.find({codigo, kVersaoReceitaFiscal});
        if (q.field(1).asInt() == 1 && (v == stn.end() || v->second.isEmpty()))
            falha(QStringLiteral("versao"), QStringLiteral("Receita %1 arrecadada sem código STN na versão %2")
                                                .arg(codigo)
                                                .arg(kVersaoReceitaFiscal));
    }
    q.setSql(kSqlPrevisoesForaDaVersao);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("versao"),
              QStringLiteral("Previsão %1 da receita %2 na versão '%3', não na %4")
                  .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), q.field(2).asString())
                  .arg(kVersaoReceitaFiscal));
}

// The monthly shares and the FUNDEB deductions as a city books them: no
// transfer straight from one work group's bank to another's (the executive
// grants, on a 3.5 account, and the unit receives, on a 4.5 one), as much
// received as granted each month, the legislature's share received on an
// account of its own power; each FUNDEB base's deduction of a month 20 % of
// its receipts of that month, in the year and in the previous exercise.
void conferirRepassesEFundeb(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlTransferenciasEntreGrupos);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("repasse"),
              QStringLiteral("Transferência %1 do banco %2 do grupo %3 direto ao banco %4 do grupo %5, sem concessão "
                             "e recebimento")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString()));
    q.setSql(kSqlRepassesPorMes);
    q.open();
    bool legislativo = false;
    for (; !q.eof(); q.next()) {
        legislativo = legislativo || q.field(3).asCurrency() > Currency();
        if (q.field(1).asCurrency() != q.field(2).asCurrency())
            falha(QStringLiteral("repasse"), QStringLiteral("Repasses de %1: concedidos %2, recebidos %3")
                                                 .arg(q.field(0).asString(), dinheiro(q.field(1).asCurrency()),
                                                      dinheiro(q.field(2).asCurrency())));
    }
    if (!legislativo && banco.value(kSqlDotacoesDoLegislativo).asInteger() > 0)
        falha(QStringLiteral("repasse"), QStringLiteral("Nenhum repasse recebido em conta do legislativo"));

    // Each base's deduction of a month is a fifth of its receipts of that
    // month, both net of their reversals, to the cent.
    auto vinteDe = [](Currency arrecadado) { return Currency::fromCents((arrecadado.cents() * 20 + 50) / 100); };
    q.setSql(kSqlFundebPorMes);
    q.bind(QStringLiteral("versao"), kVersaoReceitaFiscal);
    q.open();
    std::vector<std::tuple<QString, QString, Currency, Currency>> meses;
    bool deduz = false;
    for (; !q.eof(); q.next()) {
        meses.emplace_back(q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asCurrency(),
                           q.field(3).asCurrency());
        deduz = deduz || q.field(4).asInteger() > 0;
    }
    // A year without the fiscal rows deducts nothing at all.
    for (const auto& [receita, mmaa, arrecadado, deduzido] : meses)
        if (deduz && deduzido != vinteDe(arrecadado))
            falha(QStringLiteral("fundeb"),
                  QStringLiteral("Dedução do FUNDEB da receita %1 em %2: %3, não 20 % da arrecadação de %4")
                      .arg(receita, mmaa, dinheiro(deduzido), dinheiro(arrecadado)));
    q.setSql(kSqlFundebExercicioAnterior);
    q.open();
    for (; !q.eof(); q.next()) {
        const Currency arrecadado = q.field(2).asCurrency(), deduzido = q.field(3).asCurrency();
        if (deduzido != vinteDe(arrecadado))
            falha(QStringLiteral("fundeb anterior"),
                  QStringLiteral("Dedução do FUNDEB da receita %1 em %2 no exercício anterior: %3, não 20 % da "
                                 "arrecadação de %4")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString(), dinheiro(deduzido),
                           dinheiro(arrecadado)));
    }
}

// The restos a pagar paid from the previous exercise's resources of their
// own fonte, as the restos lines are booked (exercise digit 2); one fonte
// detail for the appropriations and the commitments; the accounts of the
// monthly shares marked as passage accounts; every kind of service a
// commitment names registered.
void conferirRestosEPassagens(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    q.setSql(kSqlRestosPagosForaDoExercicioAnterior);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos pagos"),
              QStringLiteral("Pagamento %1 dos restos a pagar %2/%3 com FT_EXERCICIO '%4' e fonte '%5': a cidade os "
                             "paga com os recursos do exercício anterior (2) da fonte do resto, %6")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(), q.field(3).asString(),
                       q.field(4).asString().trimmed(), q.field(5).asString().trimmed()));
    q.setSql(kSqlEmpenhosComDetalhe);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("detalhe"),
              QStringLiteral("Empenho %1 da fonte %2 com o detalhe %3, que as dotações não têm: o crédito disponível "
                             "da fonte termina contra a sua natureza")
                  .arg(q.field(0).asString(), q.field(1).asString().trimmed(), q.field(2).asString()));
    q.setSql(kSqlRepassesSemPassagem);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("passagem"),
              QStringLiteral("Conta %1 de repasse com transferência %2 e unidade gestora de passagem '%3': os "
                             "arquivos TransfConcedida e TransfRecebida do SAGRES não a leem")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString().trimmed()));
    q.setSql(kSqlEmpenhosSemTipoServico);
    q.open();
    for (; !q.eof(); q.next())
        falha(QStringLiteral("tipo de servico"),
              QStringLiteral("Empenho %1 com o tipo de serviço %2, que não está cadastrado: a gravação do empenho o "
                             "recusa")
                  .arg(q.field(0).asString(), q.field(1).asString()));
}

// What the program and the outside files read of the year's own setting:
// sequences ahead of their tables, fontes of the year on every movement and
// budget row, the budget law (with its value) and the LDO, the managers' and
// officers' CPFs, the restos' earlier-exercise columns; the collection of
// dívida ativa, fines and interest, and a debt element's restos paid.
void conferirRegistrosDoAno(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };
    QStringList sequencias;
    abrir(kSqlSequencias);
    for (; !q.eof(); q.next())
        sequencias << q.field(0).asString();
    for (const QString& nome : sequencias) {
        const auto s = std::find_if(std::begin(kSequencias), std::end(kSequencias),
                                    [&](const SequenciaTabela& k) { return nome == QLatin1String(k.sequencia); });
        if (s == std::end(kSequencias)) {
            falha(QStringLiteral("sequencia"), QStringLiteral("Sequência %1 sem a tabela que ela numera").arg(nome));
            continue;
        }
        // Names from the database's catalogue and the fixed list.
        const std::int64_t valor =
            banco.value(QStringLiteral("select gen_id(%1, 0) from RDB$DATABASE").arg(nome)).asInteger();
        const std::int64_t maior = banco
                                       .value(QStringLiteral("select coalesce(max(%1), 0) from %2")
                                                  .arg(QLatin1String(s->coluna), QLatin1String(s->tabela)))
                                       .asInteger();
        if (valor < maior)
            falha(QStringLiteral("sequencia"), QStringLiteral("Sequência %1 em %2, abaixo do maior %3 de %4 (%5): a "
                                                              "próxima linha gravada pelo programa repetiria um %3")
                                                   .arg(nome)
                                                   .arg(valor)
                                                   .arg(QLatin1String(s->coluna), QLatin1String(s->tabela))
                                                   .arg(maior));
    }

    const int versaoFonte = versaoFonteDoExercicio(ano);
    abrir(kSqlFontesForaDoAno, {{"versao", versaoFonte}});
    for (; !q.eof(); q.next()) {
        const QString edicoes = q.field(2).isNull() ? QString() : q.field(2).asString().trimmed();
        falha(QStringLiteral("fonte"),
              QStringLiteral("%1 com a fonte '%2', que não está entre as fontes do ano (edição %3 de %4)%5")
                  .arg(q.field(0).asString(), q.field(1).asString().trimmed())
                  .arg(versaoFonte)
                  .arg(ano)
                  .arg(edicoes.isEmpty() ? QString() : QStringLiteral(": é da edição %1").arg(edicoes)));
    }

    const struct {
        int tipo;
        const char* nome;
    } leis[] = {{kTipoLeiLoa, "Lei Orçamentária (LOA, tipo 0)"}, {kTipoLeiLdo, "Lei de Diretrizes (LDO, tipo 2)"}};
    for (const auto& l : leis) {
        abrir(kSqlLeisPorTipo, {{"tipo", l.tipo}});
        const std::int64_t n = q.field(0).asInteger();
        if (n == 0 || (l.tipo == kTipoLeiLoa && n > 1))
            falha(QStringLiteral("leis"),
                  QStringLiteral("%1 cadastrada %2 vez(es): o ano pede uma").arg(QString::fromUtf8(l.nome)).arg(n));
        else if (l.tipo == kTipoLeiLoa && q.field(1).asCurrency() <= Currency())
            falha(QStringLiteral("leis"),
                  QStringLiteral("%1 sem o valor do orçamento (o limite dos decretos parte dele)")
                      .arg(QString::fromUtf8(l.nome)));
    }

    abrir(kSqlGestores);
    for (; !q.eof(); q.next()) {
        const QString cpf = q.field(2).asString().trimmed();
        if (cpf.size() != 11 || !ValidarCPF(cpf))
            falha(QStringLiteral("cpf"),
                  QStringLiteral("%1 com CPF do %2 '%3' inválido")
                      .arg(q.field(0).asString().trimmed(), q.field(1).asString().trimmed(), cpf));
    }
    if (banco.value(kSqlOrdenadores).asInteger() == 0)
        falha(QStringLiteral("cpf"), QStringLiteral("Nenhum órgão com ordenador de despesa (ORDENADOR 'S')"));

    abrir(kSqlRestosSemAnteriores);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos anteriores"),
              QStringLiteral("Restos a pagar %1/%2: liquidado em exercícios anteriores '%3' não fecha com os saldos "
                             "processado e não processado")
                  .arg(q.field(0).asString(), q.field(1).asString(),
                       q.field(2).isNull() ? QString() : q.field(2).asCurrency().format()));

    const struct {
        const char *codigo, *natureza, *oQue;
    } cobrancas[] = {{"3", "3", "dívida ativa de tributo"},
                     {"57", "24", "multas de tributo ou da sua dívida ativa"},
                     {"68", "24", "juros de mora de tributo ou da sua dívida ativa"}};
    for (const auto& c : cobrancas)
        if (banco
                .value(kSqlCobrancas, {{"versao", kVersaoReceitaFiscal},
                                       {"codigo", QString::fromLatin1(c.codigo)},
                                       {"natureza", QString::fromLatin1(c.natureza)}})
                .asInteger() == 0)
            falha(QStringLiteral("cobranca"),
                  QStringLiteral("Nenhuma arrecadação de %1 com natureza dessa cobrança na versão %2 da receita")
                      .arg(QString::fromUtf8(c.oQue))
                      .arg(kVersaoReceitaFiscal));
    if (banco.value(kSqlRestosDaDivida).asInteger() == 0)
        falha(QStringLiteral("restos da divida"),
              QStringLiteral("Nenhum resto a pagar de elemento da dívida (71 a 77, 91) liquidado e pago"));
    if (banco.value(kSqlRestosPagosComRetencao).asInteger() == 0)
        falha(QStringLiteral("restos com retencao"),
              QStringLiteral("Nenhum pagamento de restos a pagar com retenção (bruto acima do líquido)"));
    abrir(kSqlRestosPagosSemFechar);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("restos com retencao"),
              QStringLiteral("Pagamento %1 dos restos a pagar %2/%3: bruto %4 não é o líquido %5 mais as retenções %6")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                       q.field(3).asCurrency().format(), q.field(4).asCurrency().format(),
                       q.field(5).asCurrency().format()));
    if (banco.value(kSqlEstornosLiqDaDivida).asInteger() == 0)
        falha(
            QStringLiteral("estorno da divida"),
            QStringLiteral("Nenhuma liquidação estornada de empenho da dívida (71 a 77, 91) com a dívida cadastrada"));

    abrir(kSqlEmpenhosSemDotacao);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("sem dotacao"), QStringLiteral("Empenho %1 sem a dotação %2 no orçamento do ano")
                                                 .arg(q.field(0).asString(), q.field(1).asString()));
    abrir(kSqlDotacoesSemValores, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("dotacao sem valores"),
              QStringLiteral("Dotação %1 sem a proposta, a lei ou crédito algum").arg(q.field(0).asString()));
    abrir(kSqlSubelementosForaDoCadastro);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("subelemento"),
              QStringLiteral("%1 %2 do elemento %3 com o subelemento '%4', que não está cadastrado no elemento")
                  .arg(q.field(0).asString(), q.field(1).asString(), q.field(2).asString().mid(4, 2),
                       q.field(3).asString()));
}

// Each cash row's effect on a bank account as the journal books it, with
// the row's exercise (FT_EXERCICIO), fonte (TPPAGO), day and competência:
// openings and transfers by side, a payment (of the year or of restos a
// pagar) by its gross (the withholdings come back as receipts of their own
// fonte), any other row by its kind (see the treasury's bank balance).
const QString kSqlCaixaNoBanco = QStringLiteral(R"(
  select c.CODCONTA BANCO, coalesce(c.FT_EXERCICIO, 1) FT, coalesce(c.TPPAGO, '') FONTE, c.DATAMOV DIA, c.MMAA,
         case
           when c.RD = 0 then c.VALOR
           when c.RD = 3 then -c.VALOR
           when c.DC = '+' then
             iif((c.OE = 2 and c.TPLANCAMENTO = 1) or (c.OE = 1 and c.TPLANCAMENTO = 1 and c.TIPO_LAN_REC = 1) or
                 (c.OE = 1 and c.TPLANCAMENTO = 2 and c.TIPO_LAN_REC > 1), c.VALOR, -c.VALOR)
           when c.TPLANCAMENTO = 1 then -iif(c.RD = 2 and (c.OE = 1 or c.NEMP_RP is not null), coalesce(c.VL_EMP, c.VALOR), c.VALOR)
           when c.TPLANCAMENTO = 2 then iif(c.RD = 2 and (c.OE = 1 or c.NEMP_RP is not null), coalesce(c.VL_EMP, c.VALOR), c.VALOR)
           else 0
         end V
    from TBCAIXA c
   where c.RD in (0, 1, 2, 3) and (c.RD <> 0 or c.OE = 0)
     and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1')
  union all
  select c.CHAVE, coalesce(c.FT_EXERCICIO, 1), coalesce(c.TPPAGO, ''), c.DATAMOV, c.MMAA,
         iif(c.RD = 0, -c.VALOR, c.VALOR)
    from TBCAIXA c
   where (c.RD = 3 or (c.RD = 0 and c.OE = 0))
     and exists (select 1 from TBPCONTAS p where p.CODIGO = c.CHAVE and p.TIPOCONTA = '1'))");
// The cash of each bank, exercise and fonte at the end of every day it
// moves, rows sorted by day; the running sum is taken here.
const QString kSqlCaixaPorFonteDia = QStringLiteral(R"(
select BANCO, FT, FONTE, DIA, sum(V) from (%1)
group by BANCO, FT, FONTE, DIA
order by BANCO, FT, FONTE, DIA)")
                                         .arg(kSqlCaixaNoBanco);

// A condition on a competência %1: of no month of the exercise (:aaaa, the
// year as text).
QString competenciaForaDoExercicio(const char* mmaa)
{
    return QStringLiteral("(%1 is null or char_length(%1) <> 6 or substring(%1 from 3 for 4) <> :aaaa or "
                          "substring(%1 from 1 for 2) not between '01' and '12')")
        .arg(QLatin1String(mmaa));
}
// Each bank account's balance in the year's journal: the cash rows of the
// exercise's twelve competências, which are what the journal is written
// from; the bank accounts of the chart beside it.
const QString kSqlBancosNoDiario = QStringLiteral(R"(
select BANCO, sum(V) from (%1) x where not %2 group by BANCO)")
                                       .arg(kSqlCaixaNoBanco, competenciaForaDoExercicio("x.MMAA"));
// A condition on a row's day %1 and its competência MMAA: dated in another
// year (:ano) or booked in no month of the exercise.
QString foraDoExercicio(const char* dia)
{
    return QStringLiteral("(extract(year from %1) <> :ano or %2)")
        .arg(QLatin1String(dia), competenciaForaDoExercicio("MMAA"));
}
const QString kSqlContasBancarias = QStringLiteral(R"(select CODIGO from TBPCONTAS where TIPOCONTA = '1' order by 1)");
// The movements of every kind dated or booked outside the exercise.
const QString kSqlForaDoExercicio = QStringLiteral(R"(
select 'Movimento de caixa ' || CODIGO || ' (RD ' || RD || ', OE ' || OE || ')', DATAMOV, coalesce(MMAA, '')
  from TBCAIXA where %1
union all select 'Empenho ' || NEMP, DATA, MMAA from TBEMPENHO where %2
union all select 'Anulação de empenho ' || CODIGO, DATA, MMAA from TBESTORNOEMP where %2
union all select 'Liquidação ' || CODIGO, DATA, MMAA from TBLIQUIDACAO where %2
union all select 'Estorno de liquidação ' || CODIGO, DATA, MMAA from TBESTORNOLIQ where %2
union all select 'Liquidação de restos a pagar ' || CODIGO, DATA, MMAA from TBLIQUIDACAO_RP where %2
union all select 'Cancelamento de restos a pagar ' || NUMERO_EST, DATA, MMAA from TBCANCEL_RESTOS where %2
union all select 'Decreto ' || NUMERO, DATA, MMAA from TBDECRETO where %2
union all select 'Remanejamento ' || CODIGO, DATA, MMAA from TBREMANEJAMENTO where %2)")
                                        .arg(foraDoExercicio("DATAMOV"), foraDoExercicio("DATA"));

// Every movement within the exercise, dated and booked in one of its months:
// a row of the next year is one the year's journal never reads, which the
// treasury's balances count all the same. And each bank account's balance
// as the treasury reads it (SaldoConta, every row whatever its day) is the
// one the journal books on it.
void conferirExercicioEBancos(db::Database& banco, int ano, Falhas& falha)
{
    const db::Params doAno{{"ano", ano}, {"aaaa", QString::number(ano)}};
    db::Query q(banco);
    abrirConsulta(q, kSqlForaDoExercicio, doAno);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("fora do exercicio"),
              QStringLiteral("%1 em %2, competência '%3', fora do exercício de %4: o diário do ano não o lê")
                  .arg(q.field(0).asString(), q.field(1).asDate().toString(QStringLiteral("dd/MM/yyyy")),
                       q.field(2).asString().trimmed())
                  .arg(ano));
    std::map<int, Currency> noDiario;
    abrirConsulta(q, kSqlBancosNoDiario, doAno);
    for (; !q.eof(); q.next())
        noDiario[q.field(0).asInt()] = q.field(1).asCurrency();
    abrirConsulta(q, kSqlContasBancarias, {});
    for (; !q.eof(); q.next()) {
        const int conta = q.field(0).asInt();
        const Currency caixa = SaldoConta(banco, conta, QDate(9999, 12, 31), false);
        if (caixa != noDiario[conta])
            falha(QStringLiteral("banco e diario"),
                  QStringLiteral("Conta bancária %1: saldo de caixa %2, no diário do exercício %3 (diferença %4)")
                      .arg(conta)
                      .arg(dinheiro(caixa), dinheiro(noDiario[conta]), dinheiro(caixa - noDiario[conta])));
    }
}

// Budget receipts (not withholdings) on a bank that does not hold their
// fonte as its own (tbTPPago ATIVA 'S').
const QString kSqlReceitasForaDoBancoDaFonte = QStringLiteral(R"(
select c.CODIGO, c.CODRECEITA, coalesce(c.TPPAGO, ''), c.CODCONTA, count(*), sum(c.VALOR) from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.RETENCAO = 'N' and c.TIPO_LAN_REC = 1 and c.TPLANCAMENTO = 1
   and not exists (select 1 from TBTPPAGO t where t.PCONTAS = c.CODCONTA and t.TPPAGO = c.TPPAGO and t.ATIVA = 'S')
 group by c.CODIGO, c.CODRECEITA, c.TPPAGO, c.CODCONTA)");

// No bank, exercise and fonte ends a day below zero: a city pays from the
// cash the fonte holds, this year's or the previous one's.
void conferirCaixaPorFonte(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlCaixaPorFonteDia, {});
    std::tuple<int, int, QString> chave{-1, 0, {}};
    Currency saldo;
    bool acusada = false;
    for (; !q.eof(); q.next()) {
        const std::tuple<int, int, QString> k{q.field(0).asInt(), q.field(1).asInt(), q.field(2).asString().trimmed()};
        if (k != chave) {
            chave = k;
            saldo = Currency();
            acusada = false;
        }
        saldo += q.field(4).asCurrency();
        if (saldo < Currency() && !acusada) {
            acusada = true;
            falha(
                QStringLiteral("caixa da fonte"),
                QStringLiteral("Banco %1, FT_EXERCICIO %2, fonte %3 termina o dia %4 em %5: paga-se do caixa que a "
                               "fonte tem")
                    .arg(std::get<0>(k))
                    .arg(std::get<1>(k))
                    .arg(std::get<2>(k), q.field(3).asDate().toString(QStringLiteral("dd/MM/yyyy")), dinheiro(saldo)));
        }
    }
}

// What a bound resource received in the year (its budget receipts net of
// reversals and deductions) and what the year paid from it (payments of the
// exercise's commitments at their gross, net of reversals).
const QString kSqlRecebidoEPagoPorFonte = QStringLiteral(R"(
select TPPAGO,
       sum(iif(RD = 1 and OE = 1 and RETENCAO = 'N',
               iif(TPLANCAMENTO = 1, 1, -1) * iif(coalesce(TIPO_LAN_REC, 1) = 1, VALOR, -VALOR), 0)),
       sum(iif(RD = 2 and OE = 1, iif(TPLANCAMENTO = 1, VL_EMP, -VL_EMP), 0))
  from TBCAIXA
 where TPPAGO in ('111', '211', '112', '113', '115', '118', '119', '214')
 group by TPPAGO)");

// A city spends its bound resources within the year they arrive: the
// constitutional minimums' (the taxes of health and education, the FUNDEB
// and the Union's complements) and the SUS transfers, at least half paid.
void conferirVinculadasGastas(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlRecebidoEPagoPorFonte, {});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        const Currency recebido = q.field(1).asCurrency(), pago = q.field(2).asCurrency();
        if (recebido > Currency() && pago.cents() * 100 < recebido.cents() * kPagoMinimoVinculada)
            falha(QStringLiteral("vinculada gasta"),
                  QStringLiteral("Fonte %1 paga no ano %2 do que recebeu, %3: abaixo de %4 %")
                      .arg(fonte, dinheiro(pago), dinheiro(recebido))
                      .arg(kPagoMinimoVinculada));
    }
}

// Each budget receipt lands in a bank of its own fonte.
void conferirBancoDaFonte(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlReceitasForaDoBancoDaFonte, {});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("banco da fonte"),
              QStringLiteral("Receita %1 (movimento %2) da fonte %3 no banco %4, que não é de fonte %3")
                  .arg(q.field(1).asString().trimmed(), q.field(0).asString(), q.field(2).asString().trimmed(),
                       q.field(3).asString()));
}

// Órgãos that pay retirements and pensions (elements 01 and 03 of the
// direct application, 319001 and 319003) and are no pension body (PODER "8"
// autarquia previdenciária or "9" fundo previdenciário): with none, the
// journal books those benefits as RGPS pensions (322210000).
const QString kSqlBeneficiosForaDaPrevidencia = QStringLiteral(R"(
select o.CODIGO, coalesce(o.PODER, ''), count(*) from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO
 where substring(e.NDESP from 1 for 6) in ('319001', '319003') and coalesce(o.PODER, '') not in ('8', '9')
 group by 1, 2)");
// The RPPS contribution codes (STN 1218 and 7218 in the edition the program
// reads) collected or forecast, with their description: the RPPS annex reads
// the servants' under 121801 and 121802, the employer's under 121803 and
// 121804 (7218.. the intra-budget ones), the seventh digit 1 or 4 of an
// active servant, 2 or 5 of an inactive one, 3 or 6 of a pensioner.
const QString kSqlContribuicoesRpps = QStringLiteral(R"(
select r.CODIGO, r.CODIGOSTN, upper(coalesce(r.DESCR, '')) from TBRECEITA r
 where r.VERSAO = :versao and (r.CODIGOSTN starting with '1218' or r.CODIGOSTN starting with '7218')
   and (exists (select 1 from TBCAIXA c where c.CODRECEITA = r.CODIGO and c.RD = 1 and c.OE = 1)
        or exists (select 1 from TBLOARECEITA f where f.CODIGO = r.CODIGO)))");
// The budget law: its appropriations and its revenue forecast net of the
// deductions (kind 1 less the kinds above 1).
const QString kSqlLeiOrcamentaria = QStringLiteral(R"(
select (select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS where ANOLOA = :ano),
       (select coalesce(sum(iif(TIPO_LANC = 1, VL_LEIATUAL, -VL_LEIATUAL)), 0) from TBLOARECEITA where ANOLOA = :ano)
  from RDB$DATABASE)");
// By month and fonte, the ISS (the city's code of STN 11180231, the tax
// itself) collected and deducted, each net of its reversals.
const QString kSqlIssPorMes = QStringLiteral(R"(
select c.MMAA,
       sum(iif(coalesce(c.TIPO_LAN_REC, 1) <= 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)),
       sum(iif(coalesce(c.TIPO_LAN_REC, 1) > 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)), c.TPPAGO
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and r.CODIGOSTN starting with '11180231'
 group by c.MMAA, c.TPPAGO
having sum(iif(coalesce(c.TIPO_LAN_REC, 1) > 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0))
     > sum(iif(coalesce(c.TIPO_LAN_REC, 1) <= 1, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0)))");
// Restos a pagar inscribed with a negative amount or balance.
const QString kSqlRestosNegativos = QStringLiteral(R"(
select NEMP, ANO, coalesce(VALOR_EMP, 0), coalesce(VALOR_RP_P, 0), coalesce(VALOR_RP_NP, 0) from TBRESTOSAPG
 where coalesce(VALOR_EMP, 0) < 0 or coalesce(VALOR_RP_P, 0) < 0 or coalesce(VALOR_RP_NP, 0) < 0)");
// Budget revenue codes collected that the year's budget law does not forecast.
const QString kSqlArrecadadasSemPrevisao = QStringLiteral(R"(
select distinct c.CODRECEITA from TBCAIXA c
 where c.RD = 1 and c.OE = 1 and c.TPLANCAMENTO = 1 and coalesce(c.TIPO_LAN_REC, 1) <= 1
   and not exists (select 1 from TBLOARECEITA f where f.ANOLOA = :ano and f.CODIGO = c.CODRECEITA
                     and f.TIPO_LANC = 1))");
// Commitments the commitment form would not save for their element, whatever
// their OBRA and BENS say: a work (element 51, 39 of sub-element 044, 36 of
// 030) or an asset (52, 61) not named or not registered.
const QString kSqlEmpenhosSemObraOuBem = QStringLiteral(R"(
select e.NEMP, e.NDESP, e.SUBELEMENTO, coalesce(e.OBRA, ''), coalesce(e.NUMEROOBRA, ''), coalesce(e.BENS, ''),
       coalesce(cast(e.NUMEROBENS as varchar(12)), '')
  from TBEMPENHO e
 where ((substring(e.NDESP from 5 for 2) = '51'
         or (substring(e.NDESP from 5 for 2) = '39' and e.SUBELEMENTO = '044')
         or (substring(e.NDESP from 5 for 2) = '36' and e.SUBELEMENTO = '030'))
        and (e.OBRA is distinct from 'S' or not exists (select 1 from TBOBRA o where o.NUMERO = e.NUMEROOBRA)))
    or (substring(e.NDESP from 5 for 2) in ('52', '61')
        and (e.BENS is distinct from 'S' or not exists (select 1 from TBBENS b where b.CODIGO = e.NUMEROBENS))))");

// The chamber's twelfths as the legislature's transfer-received accounts
// take them (reversals subtracted), by day.
const QString kSqlDuodecimosDaCamara = QStringLiteral(R"(
select c.DATAMOV, sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR))
  from TBCAIXA c join TBPCONTAS g on g.CODIGO = c.CODCONTA
 where c.RD = 3 and c.OE = 3 and g.CONTABIL_PCASP starting with '45' and g.GRUPOPCASP < '20000'
 group by c.DATAMOV)");
// The base of the chamber's ceiling: the taxes and the constitutional
// transfers (FPM, ITR, IOF-ouro, IPI on exports, ICMS, IPVA, LC 87/96) by the
// STN code of the revenue edition the program reads, gross of the FUNDEB
// deduction, net of reversals. The constitution reads the previous
// exercise's; a generated year has none of its own size (the previous
// exercise the fiscal additions write is a fixture of fixed amounts), so the
// year's stands for it: at a twentieth of the rest of the ordinary budget,
// the chamber keeps within 7 % of a previous base a quarter smaller.
const QString kCondicaoBaseDaCamara =
    QStringLiteral("(r.CODIGOSTN starting with '11' or substring(r.CODIGOSTN from 1 for 8) in ('17180121', "
                   "'17180131', '17180141', '17180151', '17280111', '17280121', '17180611'))");
const QString kSqlBaseDaCamara = QStringLiteral(R"(
select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)), 0) from TBCAIXA c
  join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :versao
 where c.RD = 1 and c.OE = 1 and coalesce(c.TIPO_LAN_REC, 1) <= 1 and %1)")
                                     .arg(kCondicaoBaseDaCamara);
// The chamber's payroll: what its organs liquidated (less the reversals) of
// personnel (group 31) but the employer's contributions (13), judicial
// sentences (91), earlier exercises' expense (92) and indemnities (94).
const QString kSqlFolhaDaCamara = QStringLiteral(R"(
select coalesce(sum(x.V), 0) from (
  select l.VALOR V, e.NDESP, e.ORGAO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
  union all
  select -x.VALOR, e.NDESP, e.ORGAO from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO) x
  join TBORGAO o on o.CODIGO = x.ORGAO
 where o.PODER = '1' and x.NDESP starting with '31'
   and substring(x.NDESP from 5 for 2) not in ('13', '91', '92', '94'))");

// Decree lines whose sources do not make their credit: a supplementary or
// special credit is its surplus, excess of revenue, annulment and credit
// operation; an extraordinary one has none of them; an annulment is its own
// annulment source and nothing else.
const QString kSqlDecretosSemOrigem = QStringLiteral(R"(
select NUMERO, TIPO, ORGAO || '.' || FUNCAO || '.' || SUBFUNCAO || '.' || PROGRAMA || '.' || ACAO || '.' || NDESP || '.' ||
       FONTE, VALOR, S from (
select NUMERO, TIPO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, coalesce(VALOR, 0) VALOR,
       coalesce(VALOR_SF, 0) + coalesce(VALOR_EA, 0) + coalesce(VALOR_AD, 0) + coalesce(VALOR_OC, 0) S,
       coalesce(VALOR_AD, 0) AD
  from TBDECRETO)
 where (TIPO in ('S', 'E') and S <> VALOR) or (TIPO = 'X' and S <> 0) or (TIPO = 'A' and (AD <> VALOR or S <> AD))
 order by NUMERO)");
// The days movements of the year were written on, by table (the bank
// openings of the first day aside: they are the exercise's balances, not a
// day's work).
const QString kSqlDiasDosMovimentos = QStringLiteral(R"(
select 'TBCAIXA', DATAMOV, count(*) from TBCAIXA where RD <> 0 group by DATAMOV
union all select 'TBEMPENHO', DATA, count(*) from TBEMPENHO group by DATA
union all select 'TBESTORNOEMP', DATA, count(*) from TBESTORNOEMP group by DATA
union all select 'TBLIQUIDACAO', DATA, count(*) from TBLIQUIDACAO group by DATA
union all select 'TBESTORNOLIQ', DATA, count(*) from TBESTORNOLIQ group by DATA
union all select 'TBLIQUIDACAO_RP', DATA, count(*) from TBLIQUIDACAO_RP group by DATA
union all select 'TBCANCEL_RESTOS', DATA, count(*) from TBCANCEL_RESTOS group by DATA
union all select 'TBDECRETO', DATA, count(*) from TBDECRETO group by DATA
union all select 'TBREMANEJAMENTO', DATA, count(*) from TBREMANEJAMENTO group by DATA)");

// The previous exercise's balance of each extra-budget account per managing
// unit (TBMOVEXERCANT, credits less debits) beside the year's opening rows of
// the account (credited less debited, by the unit of their work group), for
// the accounts whose movement the previous exercise's import brought (the
// restos a pagar open by their own import).
const QString kSqlSaldosExtraAnteriores = QStringLiteral(R"(
select 1, m.PCONTAS, m.UND_GESTORA, sum(coalesce(m.VL_CREDITO, 0) - coalesce(m.VL_DEBITO, 0))
  from TBMOVEXERCANT m where m.TIPO = 2 group by 2, 3
union all
select 2, a.CONTA, o.UND_GESTORA, sum(a.V) from (
  select c.CHAVE CONTA, c.TPLANCAMENTO G, c.VALOR V from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CHAVE in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)
  union all
  select c.CODCONTA, c.TPLANCAMENTO, -c.VALOR from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CODCONTA in (select PCONTAS from TBMOVEXERCANT where TIPO = 2)) a
  join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = a.G
 group by 2, 3)");

// Decrees whose sources add up to their credit; the extra-budget accounts
// opened with what they held at the end of the previous exercise; every
// movement of the year on a working day: no weekend, fixed national holiday
// or Good Friday.
void conferirDecretosEDias(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlDecretosSemOrigem, {});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("origem do decreto"),
              QStringLiteral("Decreto %1, crédito %2 da dotação %3: valor %4, origens do recurso somam %5 (a gravação "
                             "do decreto o recusa)")
                  .arg(q.field(0).asString().trimmed(), q.field(1).asString(), q.field(2).asString(),
                       dinheiro(q.field(3).asCurrency()), dinheiro(q.field(4).asCurrency())));
    abrirConsulta(q, kSqlSaldosExtraAnteriores, {});
    std::map<std::pair<int, QString>, std::pair<Currency, Currency>> extras;
    for (; !q.eof(); q.next()) {
        auto& [anterior, aberto] = extras[{q.field(1).asInt(), q.field(2).asString().trimmed()}];
        (q.field(0).asInt() == 1 ? anterior : aberto) += q.field(3).asCurrency();
    }
    for (const auto& [chave, v] : extras)
        if (v.first != v.second)
            falha(QStringLiteral("saldo extraorcamentario"),
                  QStringLiteral("Conta extraorçamentária %1 da unidade gestora %2: saldo do exercício anterior %3, "
                                 "abertura do exercício %4 (a importação dos saldos os grava iguais)")
                      .arg(chave.first)
                      .arg(chave.second, dinheiro(v.first), dinheiro(v.second)));
    abrirConsulta(q, kSqlDiasDosMovimentos, {});
    for (; !q.eof(); q.next()) {
        const QDate dia = q.field(1).asDate();
        if (dia.isValid() && !diaUtil(dia))
            falha(QStringLiteral("dia util"),
                  QStringLiteral("%1: %2 linha(s) em %3, %4")
                      .arg(q.field(0).asString().trimmed())
                      .arg(q.field(2).asInteger())
                      .arg(dia.toString(QStringLiteral("dd/MM/yyyy")),
                           dia.dayOfWeek() > 5 ? QStringLiteral("fim de semana") : QStringLiteral("feriado nacional")));
    }
}

// What a city books of its pension body, its budget law and its
// commitments: retirements and pensions paid by a pension body; each RPPS
// contribution under the STN code the RPPS annex reads in its own line; the
// appropriations equal to the revenue forecast net of deductions; no month
// deducting more ISS than it collected; no resto inscribed negative; every
// code collected forecast; every commitment of a work or asset element
// naming one registered.
void conferirPrevidenciaOrcamentoEEmpenhos(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    auto abrir = [&](const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };

    abrir(kSqlBeneficiosForaDaPrevidencia);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("previdencia"),
              QStringLiteral("Órgão %1 paga %2 empenho(s) de aposentadorias e pensões com PODER '%3': sem órgão de "
                             "previdência (PODER 8 ou 9) o diário os lança como pensões do RGPS")
                  .arg(q.field(0).asString(), q.field(2).asString(), q.field(1).asString().trimmed()));

    abrir(kSqlContribuicoesRpps, {{"versao", kVersaoReceitaFiscal}});
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(0).asString().trimmed(), stn = q.field(1).asString().trimmed(),
                      descr = q.field(2).asString();
        const bool patronal = descr.contains(QStringLiteral("PATRONAL"));
        const QStringList grupos = patronal ? QStringList{QStringLiteral("03"), QStringLiteral("04")}
                                            : QStringList{QStringLiteral("01"), QStringLiteral("02")};
        const QString tipos = descr.contains(QStringLiteral("INATIVO"))   ? QStringLiteral("25")
                              : descr.contains(QStringLiteral("PENSION")) ? QStringLiteral("36")
                                                                          : QStringLiteral("14");
        if (stn.size() < 7 || !grupos.contains(stn.mid(4, 2)) || !tipos.contains(stn.at(6)))
            falha(QStringLiteral("rpps"),
                  QStringLiteral("Receita %1 (%2) com o código STN %3: o anexo do RPPS a lê em outra linha que a das "
                                 "contribuições %4")
                      .arg(codigo, descr.trimmed(), stn,
                           patronal ? QStringLiteral("patronais (121803, 121804)")
                                    : QStringLiteral("dos segurados (121801, 121802)")));
    }

    abrir(kSqlLeiOrcamentaria, {{"ano", QString::number(ano)}});
    if (q.field(0).asCurrency() != q.field(1).asCurrency())
        falha(QStringLiteral("lei equilibrada"),
              QStringLiteral("Lei orçamentária desequilibrada: dotações %1, receita prevista líquida das deduções %2")
                  .arg(dinheiro(q.field(0).asCurrency()), dinheiro(q.field(1).asCurrency())));

    abrir(kSqlIssPorMes, {{"versao", kVersaoReceitaFiscal}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("deducao do iss"),
              QStringLiteral("Deduções do ISS da fonte %4 em %1 (%2) acima do ISS arrecadado nela (%3)")
                  .arg(q.field(0).asString(), dinheiro(q.field(2).asCurrency()), dinheiro(q.field(1).asCurrency()),
                       q.field(3).asString().trimmed()));

    abrir(kSqlRestosNegativos);
    for (; !q.eof(); q.next())
        falha(QStringLiteral("resto negativo"),
              QStringLiteral("Restos a pagar %1/%2 inscritos negativos: empenhado %3, processado %4, não processado %5")
                  .arg(q.field(0).asString(), q.field(1).asString().trimmed(), dinheiro(q.field(2).asCurrency()),
                       dinheiro(q.field(3).asCurrency()), dinheiro(q.field(4).asCurrency())));

    abrir(kSqlArrecadadasSemPrevisao, {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        falha(QStringLiteral("sem previsao"), QStringLiteral("Receita %1 arrecadada sem previsão na lei orçamentária")
                                                  .arg(q.field(0).asString().trimmed()));

    abrir(kSqlEmpenhosSemObraOuBem);
    for (; !q.eof(); q.next()) {
        const QString elemento = q.field(1).asString().mid(4, 2);
        const bool bem = elemento == u"52" || elemento == u"61";
        falha(QStringLiteral("obra ou bem"),
              QStringLiteral("Empenho %1 do elemento %2 (subelemento %3) sem %4 (%5 '%6', número '%7'): a "
                             "gravação do empenho o recusa")
                  .arg(q.field(0).asString(), elemento, q.field(2).asString().trimmed(),
                       bem ? QStringLiteral("bem cadastrado") : QStringLiteral("obra cadastrada"),
                       bem ? QStringLiteral("BENS") : QStringLiteral("OBRA"), q.field(bem ? 5 : 3).asString(),
                       q.field(bem ? 6 : 4).asString().trimmed()));
    }
}

// The chamber's twelve twelfths, each received by the 20th of its month,
// within the constitution's ceiling for a town of up to 100,000 inhabitants
// (7 % of the base), and its payroll within 70 % of them (art. 29-A).
void conferirCamara(db::Database& banco, int ano, Falhas& falha)
{
    if (banco.value(kSqlDotacoesDoLegislativo).asInteger() == 0)
        return;
    db::Query q(banco);
    abrirConsulta(q, kSqlDuodecimosDaCamara, {});
    std::map<int, Currency> porMes;
    Currency recebido;
    for (; !q.eof(); q.next()) {
        const QDate dia = q.field(0).asDate();
        porMes[dia.month()] += q.field(1).asCurrency();
        recebido += q.field(1).asCurrency();
        if (dia.day() > 20)
            falha(QStringLiteral("duodecimo depois do dia 20"),
                  QStringLiteral("Duodécimo da câmara de %1 recebido em %2, depois do dia 20 do mês")
                      .arg(dinheiro(q.field(1).asCurrency()), dia.toString(QStringLiteral("dd/MM/yyyy"))));
    }
    for (int mes = 1; mes <= 12; ++mes)
        if (porMes[mes] <= Currency())
            falha(QStringLiteral("duodecimo do mes"),
                  QStringLiteral("Câmara sem duodécimo em %1/%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano));
    const Currency base = banco.value(kSqlBaseDaCamara, {{"versao", kVersaoReceitaFiscal}}).asCurrency();
    const Currency teto = Currency::fromCents(base.cents() * 7 / 100);
    if (recebido > teto)
        falha(QStringLiteral("teto da camara"),
              QStringLiteral("Câmara recebeu %1 no ano, acima de 7 % da receita de impostos e transferências "
                             "constitucionais (%2): teto %3")
                  .arg(dinheiro(recebido), dinheiro(base), dinheiro(teto)));
    const Currency folha = banco.value(kSqlFolhaDaCamara).asCurrency();
    if (folha.cents() * 100 > recebido.cents() * 70)
        falha(QStringLiteral("folha da camara"),
              QStringLiteral("Folha da câmara de %1, acima de 70 % dos duodécimos recebidos (%2)")
                  .arg(dinheiro(folha), dinheiro(recebido)));
}

// Every row of every table the save rules name, through the same table of
// rules the windows and the month's import read: a generated row is one a
// user could have saved. The failure names the row by its first column.
void conferirRegrasGravacao(db::Database& banco, int ano, Falhas& falha)
{
    const std::vector<regras::RegraGravacao>& todas = regras::tabelaRegrasGravacao();
    QStringList tabelas;
    for (const regras::RegraGravacao& r : todas)
        if (!tabelas.contains(r.tabela, Qt::CaseInsensitive))
            tabelas << r.tabela;
    // One read transaction and one memory for the whole walk: a year's rows
    // ask the same accounts and units again and again.
    db::Transaction leitura(banco, db::TransactionOptions::readOnlyCommitted());
    regras::MemoriaRegras memoria;
    regras::ContextoRegra contexto{banco, &leitura, ano, 0, QString()};
    contexto.memoria = &memoria;
    for (const QString& tabela : tabelas) {
        db::Cursor cursor(banco, QStringLiteral("select * from ") + tabela);
        const std::vector<db::Column>& colunas = cursor.columns();
        const int colMmaa = cursor.fieldIndex(QStringLiteral("MMAA"));
        db::Params campos;
        for (std::vector<db::Value> linha; cursor.fetch(linha);) {
            campos.clear();
            for (std::size_t i = 0; i < colunas.size(); ++i)
                campos.emplace_back(colunas[i].name, std::move(linha[i]));
            contexto.mes = colMmaa >= 0 ? campos[std::size_t(colMmaa)].second.asString().left(2).toInt() : 0;
            const regras::LinhaRegra linhaRegra(campos);
            if (auto f = regras::conferirRegras(todas, tabela, contexto, linhaRegra))
                falha(f->regra, QStringLiteral("%1 %2 %3: regra %4 (%5 '%6'): %7")
                                    .arg(tabela, campos.front().first, campos.front().second.asString(), f->regra,
                                         f->coluna, f->valor, QString(f->mensagem).replace(u'\r', u' ')));
        }
    }
}

void conferirPisoDoLegislativo(db::Database& banco, const std::vector<LimiteAno>& limites, Falhas& falha)
{
    if (banco.value(kSqlDotacoesDoLegislativo).asInteger() == 0)
        return;
    if (const QString motivo = pessoalLegislativoAbaixoDoPiso(limites); !motivo.isEmpty())
        falha(QStringLiteral("piso do pessoal legislativo"), motivo);
}

// Each fonte appropriated within the larger of its forecast and its collection,
// with its opening cash, and
// the restos a pagar inscribed with cash within that opening cash (by
// inscription and number, the later ones beyond it).
void conferirCoberturaDasFontes(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, QString::fromLatin1(kSqlCoberturaPorFonte), {{"ano", QString::number(ano)}});
    std::map<QString, Currency> abertura;
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        const Currency dotado = q.field(1).asCurrency(), previsto = q.field(2).asCurrency(),
                       arrecadado = q.field(4).asCurrency();
        abertura[fonte] = q.field(3).asCurrency();
        if (dotado > std::max(previsto, arrecadado) + abertura[fonte])
            falha(
                QStringLiteral("fonte sem cobertura"),
                QStringLiteral("Fonte %1 dotada em %2, além da previsão de receita (%3), da arrecadação (%4) e do "
                               "saldo de abertura (%5) da fonte")
                    .arg(fonte, dinheiro(dotado), dinheiro(previsto), dinheiro(arrecadado), dinheiro(abertura[fonte])));
    }
    abrirConsulta(q, QString::fromLatin1(kSqlRestosComDisponibilidade), {});
    std::map<QString, Currency> inscrito;
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        inscrito[fonte] += q.field(3).asCurrency();
        if (inscrito[fonte] > abertura[fonte])
            falha(QStringLiteral("resto sem disponibilidade"),
                  QStringLiteral("Restos a pagar %1/%2 da fonte %3 inscritos com disponibilidade: os da fonte somam "
                                 "%4 até ele, o saldo de abertura da fonte é %5")
                      .arg(q.field(2).asInt())
                      .arg(q.field(1).asString(), fonte, dinheiro(inscrito[fonte]), dinheiro(abertura[fonte])));
    }
}

// What the supplementary credits of each law draw from its annulment
// allowance and from the previous exercise's surplus, beside the law's value
// and percentage.
const QString kSqlTotaisDosDecretos = QStringLiteral(R"(
select d.LEI, sum(coalesce(d.VALOR_AD, 0)), sum(coalesce(d.VALOR_SF, 0)), max(l.VALOR), max(l.PERCENTUAL)
  from TBDECRETO d left join TBLEIS l on l.NUMERO = d.LEI
 where d.TIPO = 'S'
 group by d.LEI)");
// The excess of collection each fonte's credits draw.
const QString kSqlExcessoDosDecretos = QStringLiteral(R"(
select FONTE, sum(VALOR_EA) from TBDECRETO where TIPO in ('S', 'E') group by FONTE having sum(VALOR_EA) > 0)");

// The decrees within what the decree's save holds them to: the annulments
// of each law within its percentage of the budget law, the supplementation
// by the surplus within the previous exercise's surplus (VL_SUPERAVITI), and
// the credits of each fonte by excess of collection within what the fonte
// collected over its forecast.
void conferirLimitesDosDecretos(db::Database& banco, int ano, Falhas& falha)
{
    const Currency superavit = superavitDisponivel(banco);
    db::Query q(banco);
    abrirConsulta(q, kSqlTotaisDosDecretos, {});
    for (; !q.eof(); q.next()) {
        const QString lei = q.field(0).asString().trimmed();
        const Currency anulacao = q.field(1).asCurrency(), pelaSobra = q.field(2).asCurrency();
        const LeiOrcamentaria l{lei, q.field(3).asCurrency(), q.field(4).asCurrency()};
        if (anulacao > l.autorizado())
            falha(QStringLiteral("limite de anulacao"),
                  QStringLiteral("Decretos da lei %1 suplementam %2 por anulação de dotações, acima dos %3 que ela "
                                 "autoriza (a gravação do decreto o recusa)")
                      .arg(lei, dinheiro(anulacao), dinheiro(l.autorizado())));
        if (pelaSobra > superavit)
            falha(QStringLiteral("limite do superavit"),
                  QStringLiteral("Decretos da lei %1 suplementam %2 por superávit financeiro, acima do superávit de "
                                 "%3 (a gravação do decreto o recusa)")
                      .arg(lei, dinheiro(pelaSobra), dinheiro(superavit)));
    }
    std::map<QString, Currency> excesso;
    abrirConsulta(q, QString::fromLatin1(kSqlCoberturaPorFonte), {{"ano", QString::number(ano)}});
    for (; !q.eof(); q.next())
        excesso[q.field(0).asString().trimmed()] = q.field(4).asCurrency() - q.field(2).asCurrency();
    abrirConsulta(q, kSqlExcessoDosDecretos, {});
    for (; !q.eof(); q.next()) {
        const QString fonte = q.field(0).asString().trimmed();
        if (q.field(1).asCurrency() > std::max(excesso[fonte], Currency()))
            falha(QStringLiteral("excesso de arrecadacao"),
                  QStringLiteral("Créditos da fonte %1 abertos por excesso de arrecadação de %2, acima do que ela "
                                 "arrecadou além da previsão (%3)")
                      .arg(fonte, dinheiro(q.field(1).asCurrency()), dinheiro(excesso[fonte])));
    }
}

// The liquidated pay (element 11) and employer's contributions (element 13,
// intra-budget ones among them) of each power: 1 the legislative.
const QString kSqlFolhaEPatronal = QStringLiteral(R"(
select iif(o.PODER = '1', 1, 0), sum(iif(substring(x.NDESP from 5 for 2) = '11', x.V, 0)),
       sum(iif(substring(x.NDESP from 5 for 2) = '13', x.V, 0))
  from (select l.VALOR V, e.NDESP, e.ORGAO from TBLIQUIDACAO l join TBEMPENHO e on e.NEMP = l.EMPENHO
        union all
        select -x.VALOR, e.NDESP, e.ORGAO from TBESTORNOLIQ x join TBEMPENHO e on e.NEMP = x.EMPENHO) x
  join TBORGAO o on o.CODIGO = x.ORGAO
 where x.NDESP starting with '31'
 group by 1)");
// The commitments of the year, December's among them, of the condition %1.
const QString kSqlEmpenhosDezembro = QStringLiteral(R"(
select coalesce(sum(iif(extract(month from e.DATA) = 12, e.VALOR, 0)), 0), coalesce(sum(e.VALOR), 0)
  from TBEMPENHO e where %1)");
// A minimum's commitments net of their annulments, and their payments
// net of the reversals, of the condition %1.
const QString kSqlEmpenhadoEPago = QStringLiteral(R"(
select (select coalesce(sum(e.VALOR), 0) from TBEMPENHO e where %1)
     - (select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO where %1),
       (select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)), 0) from TBCAIXA c
          join TBEMPENHO e on e.NEMP = c.NEMP where c.RD = 2 and c.OE = 1 and %1)
  from RDB$DATABASE)");
// The minimums' spending: health from its taxes (função 10, fonte 211, the
// Covid actions aside), education from its taxes and the FUNDEB.
const struct {
    const char *nome, *condicao;
} kMinimos[] = {
    {"saúde", "e.FUNCAO = '10' and e.FONTE = '211' and coalesce(e.TPMETA, 'N') <> '1'"},
    {"educação", "e.FUNCAO = '12' and e.FONTE in ('111', '112', '113', '114', '115', '118', '119')"},
};

// A city's year: its employer's contributions in proportion to its pay (10
// to 30 %) in each power; no more than a quarter of its commitments in
// December; the health and education minimums spent through the year (no
// more than a quarter of them committed in December) and mostly paid (at
// least three quarters of what they commit).
void conferirRitmoDoAno(db::Database& banco, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlFolhaEPatronal, {});
    for (; !q.eof(); q.next()) {
        const Currency folha = q.field(1).asCurrency(), patronal = q.field(2).asCurrency();
        if (folha <= Currency())
            continue;
        const QString poder = q.field(0).asInt() == 1 ? QStringLiteral("legislativo") : QStringLiteral("executivo");
        if (patronal.cents() * 100 < folha.cents() * 10 || patronal.cents() * 100 > folha.cents() * 30)
            falha(QStringLiteral("obrigacoes patronais"),
                  QStringLiteral("Obrigações patronais do %1 de %2 sobre a folha de %3: fora de 10 % a 30 % dela")
                      .arg(poder, dinheiro(patronal), dinheiro(folha)));
    }
    auto dezembro = [&](const QString& condicao, const QString& oQue) {
        abrirConsulta(q, kSqlEmpenhosDezembro.arg(condicao), {});
        const Currency dez = q.field(0).asCurrency(), ano = q.field(1).asCurrency();
        if (dez.cents() * 100 > ano.cents() * 25)
            falha(QStringLiteral("empenhos de dezembro"),
                  QStringLiteral("%1 empenhados em dezembro: %2 dos %3 do ano, acima de um quarto")
                      .arg(oQue, dinheiro(dez), dinheiro(ano)));
    };
    dezembro(QStringLiteral("1 = 1"), QStringLiteral("Empenhos"));
    for (const auto& m : kMinimos) {
        const QString condicao = QString::fromLatin1(m.condicao);
        dezembro(condicao, QStringLiteral("Gastos do mínimo da %1").arg(QString::fromUtf8(m.nome)));
        abrirConsulta(q, kSqlEmpenhadoEPago.arg(condicao), {});
        const Currency empenhado = q.field(0).asCurrency(), pago = q.field(1).asCurrency();
        if (pago.cents() * 100 < empenhado.cents() * 75)
            falha(QStringLiteral("minimo pago"),
                  QStringLiteral("Gastos do mínimo da %1: pagos %2 dos %3 empenhados, menos de três quartos")
                      .arg(QString::fromUtf8(m.nome), dinheiro(pago), dinheiro(empenhado)));
    }
}

// By extra-budget account and managing unit: the year's opening, what the
// year withheld (or took in deposit), and what it paid over (or returned)
// of the previous exercise's competências up to :marco.
const QString kSqlConsignacoes = QStringLiteral(R"(
select x.CONTA, o.UND_GESTORA, sum(x.ABERTO), sum(x.RETIDO), sum(x.RECOLHIDO) from (
  select c.CHAVE CONTA, c.TPLANCAMENTO GRUPO, c.VALOR ABERTO, 0 RETIDO, 0 RECOLHIDO from TBCAIXA c
   where c.RD = 0 and c.OE = 0 and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')
  union all
  select c.CHAVE, b.GRUPO_CONTA, 0, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR), 0 from TBCAIXA c
    join TBPCONTAS b on b.CODIGO = c.CODCONTA
   where c.RD = 1 and c.OE = 2 and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')
  union all
  select c.CHAVE, b.GRUPO_CONTA, 0, 0, iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR) from TBCAIXA c
    join TBPCONTAS b on b.CODIGO = c.CODCONTA
   where c.RD = 2 and c.OE = 2 and c.DATAMOV <= :marco and substring(c.COMPETENCIA_REF from 3 for 4) = :anterior
     and c.CHAVE in (select CODIGO from TBPCONTAS where TIPOCONTA = '5')) x
  join (select distinct GRUPO_CONT, UND_GESTORA from TBORGAO) o on o.GRUPO_CONT = x.GRUPO
 group by 1, 2
 order by 1, 2)");

// What the extra-budget accounts open the year with: about a month of what
// they take in (at most two), paid over within the first quarter.
void conferirConsignacoes(db::Database& banco, int ano, Falhas& falha)
{
    db::Query q(banco);
    abrirConsulta(q, kSqlConsignacoes, {{"marco", QDate(ano, 3, 31)}, {"anterior", QString::number(ano - 1)}});
    for (; !q.eof(); q.next()) {
        const Currency aberto = q.field(2).asCurrency(), retido = q.field(3).asCurrency(),
                       recolhido = q.field(4).asCurrency();
        if (aberto <= Currency())
            continue;
        const QString conta =
            QStringLiteral("%1 da unidade gestora %2").arg(q.field(0).asInt()).arg(q.field(1).asString().trimmed());
        if (aberto.cents() * 6 > retido.cents())
            falha(QStringLiteral("consignacao aberta"),
                  QStringLiteral("Conta extraorçamentária %1 abre o ano com %2, mais de dois meses do que recebe "
                                 "no ano (%3)")
                      .arg(conta, dinheiro(aberto), dinheiro(retido)));
        if (recolhido < aberto)
            falha(QStringLiteral("consignacao nao recolhida"),
                  QStringLiteral("Conta extraorçamentária %1 abre o ano com %2 e recolhe %3 dele até março")
                      .arg(conta, dinheiro(aberto), dinheiro(recolhido)));
    }
}

} // namespace

std::vector<TotalTabela> totaisPorTabela(db::Database& banco)
{
    std::vector<TotalTabela> r;
    for (const TabelaSomada& t : kTabelas) {
        const QString tabela = QString::fromLatin1(t.tabela);
        QStringList colunas;
        db::Query c(banco);
        c.setSql(kSqlColunasValor);
        c.bind("tabela", tabela);
        c.open();
        for (; !c.eof(); c.next())
            colunas << c.field(0).asString();
        // Table names come from the fixed list above, column names from the
        // database's own catalogue.
        QStringList somas{QStringLiteral("count(*)"),
                          t.coluna ? QStringLiteral("coalesce(sum(%1), 0)").arg(QLatin1String(t.coluna))
                                   : QStringLiteral("0")};
        for (const QString& coluna : colunas)
            somas << QStringLiteral("coalesce(sum(\"%1\"), 0)").arg(coluna);
        db::Query q(banco);
        q.setSql(QStringLiteral("select %1 from %2").arg(somas.join(QStringLiteral(", ")), tabela));
        q.open();
        TotalTabela total{tabela, q.field(0).asInteger(), q.field(1).asCurrency(), {}};
        for (int i = 0; i < colunas.size(); ++i)
            total.somas.push_back(q.field(2 + i).asCurrency());
        r.push_back(total);
    }
    return r;
}

ResultadoConferencia conferirAno(db::Database& banco, int ano)
{
    ResultadoConferencia c;
    Falhas falha{c.falhas, {}};
    auto abrir = [&](db::Query& q, const QString& sql, const db::Params& p = {}) { abrirConsulta(q, sql, p); };

    // Commitments: numbers in their block, growing with the months.
    std::map<int, Vida> vidas;
    std::map<int, int> grupoDe;
    std::map<std::pair<int, int>, std::pair<int, int>> faixaMes; // (group, month) -> (min, max)
    db::Query q(banco);
    abrir(q, kSqlEmpenhos);
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(0).asInt();
        const int grupo = q.field(4).asInt();
        const QDate data = q.field(2).asDate();
        vidas[nemp].valor = q.field(1).asCurrency();
        grupoDe[nemp] = grupo;
        if (nemp <= grupo * 1000000 || nemp > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Empenho %1 fora do bloco do grupo de trabalho %2").arg(nemp).arg(grupo));
        if (q.field(3).asString() != competenciaDe(data) || data.year() != ano)
            falha(QStringLiteral("competencia"),
                  QStringLiteral("Empenho %1: competência %2 e data %3")
                      .arg(nemp)
                      .arg(q.field(3).asString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        auto [i, novo] = faixaMes.try_emplace({grupo, data.month()}, nemp, nemp);
        if (!novo) {
            i->second.first = std::min(i->second.first, nemp);
            i->second.second = std::max(i->second.second, nemp);
        }
    }
    c.empenhos = int(vidas.size());
    std::map<int, int> maiorAte; // group -> highest number of the months before
    for (const auto& [chave, faixa] : faixaMes) {
        const auto [grupo, mes] = chave;
        auto m = maiorAte.find(grupo);
        if (m != maiorAte.end() && faixa.first < m->second)
            falha(QStringLiteral("janela"),
                  QStringLiteral("Grupo %1: empenho %2 do mês %3 abaixo do maior número de um mês anterior (%4)")
                      .arg(grupo)
                      .arg(faixa.first)
                      .arg(mes)
                      .arg(m->second));
        maiorAte[grupo] = std::max(m == maiorAte.end() ? 0 : m->second, faixa.second);
    }

    abrir(q, kSqlAnulacoes);
    for (; !q.eof(); q.next()) {
        const int nemp = q.field(1).asInt();
        const int codigo = q.field(0).asInt();
        const int grupo = grupoDe.count(nemp) ? grupoDe[nemp] : -1;
        if (codigo <= grupo * 1000000 || codigo > grupo * 1000000 + 999999)
            falha(QStringLiteral("bloco"),
                  QStringLiteral("Anulação %1 fora do bloco do grupo de trabalho do empenho %2").arg(codigo).arg(nemp));
        vidas[nemp].anulado += q.field(2).asCurrency();
    }
    auto movimentos = [&](const QString& sql, int ordem, int colData, int colMmaa) {
        abrir(q, sql);
        for (; !q.eof(); q.next()) {
            const QDate data = q.field(colData).asDate();
            Currency v = q.field(1).asCurrency();
            if (ordem == 2 && q.field(2).asInt() == 2)
                v = Currency() - v; // payment reversal
            vidas[q.field(0).asInt()].movimentos.push_back({data, v, ordem});
            if (q.field(colMmaa).asString() != competenciaDe(data))
                falha(QStringLiteral("competencia"),
                      QStringLiteral("Movimento do empenho %1 com competência %2 e data %3")
                          .arg(q.field(0).asInt())
                          .arg(q.field(colMmaa).asString(), data.toString(QStringLiteral("dd/MM/yyyy"))));
        }
    };
    movimentos(kSqlLiquidacoes, 0, 2, 3);
    movimentos(kSqlEstornosLiq, 1, 2, 3);
    movimentos(kSqlPagamentos, 2, 3, 4);

    for (auto& [nemp, v] : vidas) {
        // Liquidations first within a day, then their reversals, then
        // payments: a payment is checked against what was liquidated up to
        // its own date.
        std::stable_sort(v.movimentos.begin(), v.movimentos.end(), [](const Movimento& a, const Movimento& b) {
            return a.data != b.data ? a.data < b.data : a.ordem < b.ordem;
        });
        Currency liquidado, pago;
        for (const Movimento& m : v.movimentos) {
            if (m.ordem == 0)
                liquidado += m.valor;
            else if (m.ordem == 1)
                liquidado -= m.valor;
            else
                pago += m.valor;
            if (pago > liquidado || pago < Currency() || liquidado < Currency())
                falha(QStringLiteral("pagamento"),
                      QStringLiteral("Empenho %1: pago %2 acima do liquidado %3 em %4")
                          .arg(nemp)
                          .arg(dinheiro(pago), dinheiro(liquidado), m.data.toString(QStringLiteral("dd/MM/yyyy"))));
        }
        if (v.anulado + liquidado > v.valor || v.anulado + pago > v.valor)
            falha(QStringLiteral("empenho"),
                  QStringLiteral("Empenho %1 de %2: anulado %3, liquidado %4, pago %5")
                      .arg(nemp)
                      .arg(dinheiro(v.valor), dinheiro(v.anulado), dinheiro(liquidado), dinheiro(pago)));
    }

    // Retentions of each payment add up to its gross.
    struct Pagamento {
        Currency liquido, bruto, retido;
        bool outroBruto = false;
    };
    std::map<std::pair<int, int>, Pagamento> pagamentos;
    std::vector<std::tuple<int, int, Currency, Currency>> retencoes;
    abrir(q, kSqlPagamentosRetencoes);
    for (; !q.eof(); q.next()) {
        const std::pair<int, int> chave{q.field(0).asInt(), q.field(1).asInt()};
        if (q.field(4).asInt() == 2) {
            Pagamento& p = pagamentos[chave];
            p.liquido += q.field(2).asCurrency();
            p.bruto += q.field(3).asCurrency();
        } else {
            retencoes.emplace_back(chave.first, chave.second, q.field(2).asCurrency(), q.field(3).asCurrency());
        }
    }
    for (const auto& [codigo, nemp, valor, bruto] : retencoes) {
        auto p = pagamentos.find({codigo, nemp});
        if (p == pagamentos.end()) {
            falha(QStringLiteral("retencao"),
                  QStringLiteral("Retenção do movimento %1 sem o pagamento do empenho %2").arg(codigo).arg(nemp));
            continue;
        }
        p->second.retido += valor;
        p->second.outroBruto = p->second.outroBruto || bruto != p->second.bruto;
    }
    for (const auto& [chave, p] : pagamentos) {
        ++c.pagamentos;
        if (p.liquido + p.retido != p.bruto || p.outroBruto)
            falha(QStringLiteral("retencao"),
                  QStringLiteral("Pagamento %1 do empenho %2: líquido %3 + retido %4 <> bruto %5")
                      .arg(chave.first)
                      .arg(chave.second)
                      .arg(dinheiro(p.liquido), dinheiro(p.retido), dinheiro(p.bruto)));
    }

    // The free balance of each appropriation, as the commitment form reads it.
    abrir(q, sqlDotacoes(), {{"ano", QString::number(ano)}});
    const QString dezembro = QStringLiteral("12%1").arg(ano);
    for (; !q.eof(); q.next()) {
        ++c.dotacoes;
        QStringList k;
        for (int i = 0; i < 7; ++i)
            k << q.field(i).asString();
        const Currency saldo = SaldoDotacao(k[0], k[1], k[2], k[3], k[4], k[5], k[6], dezembro, QString());
        if (saldo < Currency())
            falha(QStringLiteral("saldo"),
                  QStringLiteral("Dotação %1 com saldo %2").arg(k.join(u'.'), dinheiro(saldo)));
        for (int i = 7; i < 13; ++i)
            if (!q.field(i).asCurrency().isZero())
                falha(QStringLiteral("creditos"),
                      QStringLiteral("Dotação %1: créditos da lei orçamentária diferem dos decretos e remanejamentos")
                          .arg(k.join(u'.')));
    }

    // The free balance at the end of each day with a commitment, with the
    // credits dated up to that day, of the appropriations of the budget (a
    // commitment with no appropriation is a failure of its own, above).
    abrir(q, sqlMovimentosDotacao(), {{"ano", QString::number(ano)}});
    {
        QStringList chave;
        QDate dia;
        Currency saldo;
        bool noOrcamento = false, empenhou = false, acusada = false;
        auto fecharDia = [&] {
            if (noOrcamento && empenhou && !acusada && saldo < Currency()) {
                acusada = true;
                falha(QStringLiteral("saldo do dia"),
                      QStringLiteral("Dotação %1 empenhada além do saldo em %2: saldo %3")
                          .arg(chave.join(u'.'), dia.toString(QStringLiteral("dd/MM/yyyy")), dinheiro(saldo)));
            }
            empenhou = false;
        };
        for (; !q.eof(); q.next()) {
            QStringList k;
            for (int i = 0; i < 7; ++i)
                k << q.field(i).asString();
            const QDate d = q.field(7).asDate();
            if (k != chave) {
                fecharDia();
                chave = k;
                saldo = Currency();
                acusada = false;
                // The budget row sorts first within its key.
                noOrcamento = q.field(9).asInt() == 0;
            } else if (d != dia) {
                fecharDia();
            }
            dia = d;
            saldo += q.field(8).asCurrency();
            empenhou = empenhou || q.field(9).asInt() == 1;
        }
        fecharDia();
    }

    abrir(q, kSqlRestos);
    for (; !q.eof(); q.next()) {
        ++c.restos;
        auto v = [&](const char* n) { return q.field(QString::fromLatin1(n)).asCurrency(); };
        // A negative processed balance leaves nothing to pay or cancel.
        if (v("LIQUIDADO") + v("CANC_NP") > v("VALOR_RP_NP") || v("PAGO_NP") > v("LIQUIDADO") ||
            v("PAGO_P") + v("CANC_P") > std::max(v("VALOR_RP_P"), Currency()))
            falha(QStringLiteral("restos"), QStringLiteral("Restos a pagar %1/%2 movimentados acima do saldo inscrito")
                                                .arg(q.field(0).asInt())
                                                .arg(q.field(1).asString()));
    }

    conferirCadastros(banco, ano, falha);
    conferirArquivosExternos(banco, ano, falha);
    conferirTesouraria(banco, falha);
    conferirRepassesEFundeb(banco, falha);
    conferirRestosEPassagens(banco, falha);
    conferirRegistrosDoAno(banco, ano, falha);
    conferirPrevidenciaOrcamentoEEmpenhos(banco, ano, falha);
    conferirCaixaPorFonte(banco, falha);
    conferirExercicioEBancos(banco, ano, falha);
    conferirVinculadasGastas(banco, falha);
    conferirBancoDaFonte(banco, falha);
    conferirDecretosEDias(banco, falha);
    conferirCoberturaDasFontes(banco, ano, falha);
    conferirCamara(banco, ano, falha);
    conferirLimitesDosDecretos(banco, ano, falha);
    conferirRitmoDoAno(banco, falha);
    conferirConsignacoes(banco, ano, falha);
    // The health, education and FUNDEB minimums and the personnel ceilings
    // as the program's statements print them, and their cash by fonte (an
    // exercise the statements have no edition of has none).
    if (!edicaoDaCompetencia(QStringLiteral("12%1").arg(ano)))
        return c;
    const DemonstrativosAno d = lerDemonstrativos(banco, ano);
    c.limites = d.limites;
    for (const LimiteAno& l : c.limites)
        if (!l.cumprido())
            falha(QStringLiteral("limite ") + l.nome,
                  QStringLiteral("Limite %1: %2 sobre %3").arg(l.linha(), dinheiro(l.valor), dinheiro(l.base)));
    // What the FUNDEB received and did not apply, from 2021: a negative
    // figure is spending beyond the fund's receipts (the Union's complement
    // received on a fonte the annex does not read among them).
    for (const LimiteAno& l : c.limites)
        if (ano >= 2021 && l.nome == u"fundeb nao aplicado" && l.valor < Currency())
            falha(QStringLiteral("fundeb nao aplicado"),
                  QStringLiteral("FUNDEB recebido e não aplicado negativo (%1): %2 sobre %3")
                      .arg(l.origem, dinheiro(l.valor), dinheiro(l.base)));
    conferirPisoDoLegislativo(banco, c.limites, falha);
    conferirRegrasGravacao(banco, ano, falha);
    for (const LinhaCaixaNegativa& l : d.caixaNegativo)
        falha(QStringLiteral("caixa por fonte"),
              QStringLiteral("RGF Anexo V, %1, %2: disponibilidade líquida %3, após os empenhos não liquidados %4")
                  .arg(l.poder, l.linha, dinheiro(l.antes), dinheiro(l.depois)));
    return c;
}

QString pessoalLegislativoAbaixoDoPiso(const std::vector<LimiteAno>& limites)
{
    for (const LimiteAno& l : limites) {
        const std::int64_t p = l.centesimos();
        if (l.nome == u"pessoal legislativo" && p < kPisoPessoalLegislativo)
            return QStringLiteral("Pessoal do legislativo de %1 sobre a receita corrente líquida de %2 (%3): %4%5,%6 "
                                  "%, abaixo de 0,25 %")
                .arg(dinheiro(l.valor), dinheiro(l.base), l.origem, p < 0 ? QStringLiteral("-") : QString())
                .arg(std::abs(p) / 100)
                .arg(std::abs(p) % 100, 2, 10, QLatin1Char('0'));
    }
    return {};
}

QString relatorioConferencia(const std::vector<TotalTabela>& totais, const ResultadoConferencia& c)
{
    QString r;
    for (const TotalTabela& t : totais)
        r += QStringLiteral("%1 %2 %3\n")
                 .arg(t.tabela, -20)
                 .arg(t.linhas, 9)
                 .arg(t.soma.isZero() ? QString() : t.soma.format(), 22);
    r += QStringLiteral("Conferência: %1 empenhos, %2 pagamentos, %3 dotações, %4 restos a pagar: %5\n")
             .arg(c.empenhos)
             .arg(c.pagamentos)
             .arg(c.dotacoes)
             .arg(c.restos)
             .arg(c.ok() ? QStringLiteral("sem inconsistências")
                         : QStringLiteral("%1 inconsistência(s)").arg(c.falhas.size()));
    for (const LimiteAno& l : c.limites)
        r += QStringLiteral("Limite ") + l.linha() + u'\n';
    for (const QString& f : c.falhas)
        r += QStringLiteral("  ") + f + u'\n';
    return r;
}

} // namespace tavrin::gerador
