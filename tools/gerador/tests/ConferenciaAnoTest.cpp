// The check of a generated year against broken rows: each rule of the
// check on a year broken on purpose (the save rules' walk has its own test,
// ConferenciaRegrasGravacaoTest.cpp).
#include "ChavesQuebradasTeste.h"
#include "GeradorAnoTeste.h"

#include "CadastrosAno.h"
#include "ConferenciaAno.h"

#include "core/Competencia.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "shell/Bancos.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace tavrin::gerador {
namespace {

// The table of broken rules below is walked in parts, each a test of its
// own, so that ctest runs them side by side: every case runs the whole
// check, and the table holds over a hundred.
constexpr int kPartesConferencia = 6;

// The class adds no members: it joins the GeradorAnoTest fixture to an int parameter, which
// GetParam() hands to the test as the number of the part to run. It uses WithParamInterface and
// not TestWithParam because the fixture already brings in ::testing::Test, and TestWithParam would
// bring a second copy of that base. TEST_P needs both sides: a fixture derived from Test and the
// parameter interface. State that every part needs belongs in the fixture, since each part is a
// separate test with its own instance of this class.
class ConferenciaQuebrada : public GeradorAnoTest, public ::testing::WithParamInterface<int> {};

// Each rule of the check catches a year broken on purpose (and put back):
// the cases of one part of the table.
TEST_P(ConferenciaQuebrada, AcusaCadaRegraQuebrada)
{
    // The cases alter this database in place, and nothing in this test rolls a change back: what
    // restores the year is the second statement of each case. So a case starts from whatever the
    // repair before it left, and one that did not undo its break fully would change the data under
    // all later cases of the same part. The reference is not const because the same object both
    // runs the updates and is handed to the check. A new case therefore needs its repair written
    // together with its break.
    db::Database& b = BancoAno();
    // The keys and the original values are gathered before the first break, while the year is
    // still whole. The order matters because many repairs write back a value kept here: the case
    // that empties a function or a date restores it from k, not from the row, which no longer
    // holds it. The table below runs queries of its own for the same reason, such as the one that
    // reads CPFRESP before its case sets it to null. Looking a value up after its break would
    // store the broken one as the original.
    const ChavesQuebradas k = chavesQuebradas(b);
    // Both statements of a case receive the same p, so a parameter that just one of them needs
    // appears in the other inside a condition that must be true, such as :v > 0 or a cast compared
    // with ''. If that value were zero or empty, the statement would match no row. esperado is a
    // piece of the message the check must give, and regra names the case when an assertion fails.
    // The accented text becomes QString from plain literals, which Qt reads as UTF-8, so the
    // source must stay in that encoding. Rows that leave out ano get 2021.
    const struct {
        const char* regra;
        QString quebrar, consertar;
        db::Params p;
        QString esperado;
        int ano = 2021; // the exercise the year is checked as
    } casos[] = {
        // A function the budget never appropriates: the commitment form offers
        // no such appropriation.
        {"empenho sem dotação",
         QStringLiteral("update TBEMPENHO set FUNCAO = '11' where NEMP = :n and cast(:f as char(2)) > ''"),
         QStringLiteral("update TBEMPENHO set FUNCAO = :f where NEMP = :n"),
         {{"n", k.nemp}, {"f", k.funcaoDoEmpenho}},
         "sem a dotação"},
        {"dotação sem a lei",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = null where SEQUENCIA = :n and :v > 0"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = :v where SEQUENCIA = :n"),
         {{"n", k.dotacaoSoDaLei}, {"v", k.leiDaDotacao}},
         "sem a proposta, a lei ou crédito algum"},
        {"dotação sem valor algum",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = 0 where SEQUENCIA = :n and :v > 0"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = :v where SEQUENCIA = :n"),
         {{"n", k.dotacaoSoDaLei}, {"v", k.leiDaDotacao}},
         "sem a proposta, a lei ou crédito algum"},
        {"subelemento que o elemento não tem",
         QStringLiteral("update TBEMPENHO set SUBELEMENTO = '998' where NEMP = :n and cast(:s as char(3)) > ''"),
         QStringLiteral("update TBEMPENHO set SUBELEMENTO = :s where NEMP = :n"),
         {{"n", k.nemp}, {"s", k.subelementoDoEmpenho}},
         "com o subelemento '998', que não está cadastrado no elemento"},
        {"unidade sem CEP",
         QStringLiteral("update TBEMPRESA set CEP = '5886500' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set CEP = '58865000' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "Unidade gestora 201001 sem o endereço"},
        {"unidade sem rua",
         QStringLiteral("update TBEMPRESA set RUA = ' ' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set RUA = 'RUA JOAO PESSOA' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("101001")}},
         "Unidade gestora 101001 sem o endereço"},
        // The responsible party's address of record 00 of the SEFIP file.
        {"responsável sem bairro",
         QStringLiteral("update TBEMPRESA set BAIRRORESP = ' ' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set BAIRRORESP = 'CENTRO' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("301001")}},
         "Unidade gestora 301001 sem o endereço"},
        {"responsável sem número",
         QStringLiteral("update TBEMPRESA set NUMERORESP = null where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set NUMERORESP = '120' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("101001")}},
         "Unidade gestora 101001 sem o endereço"},
        {"unidade sem o CNPJ do responsável",
         QStringLiteral("update TBEMPRESA set CNPJRESP = null where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set CNPJRESP = CNPJ where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "Unidade gestora 201001 com CNPJ do responsável ''"},
        {"unidade com a alíquota SAT/RAT zero",
         QStringLiteral("update TBEMPRESA set ALICSAT = 0 where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set ALICSAT = 2 where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "alíquota SAT/RAT '0,00'"},
        {"unidade com a alíquota SAT/RAT de 10",
         QStringLiteral("update TBEMPRESA set ALICSAT = 10 where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set ALICSAT = 2 where UND_GESTORA = :u"),
         {{"u", QStringLiteral("201001")}},
         "alíquota SAT/RAT '10,00'"},
        {"unidade de um FPAS que a tabela não tem",
         QStringLiteral("update TBEMPRESA set FPAS = '99' where UND_GESTORA = :u"),
         QStringLiteral("update TBEMPRESA set FPAS = '58' where UND_GESTORA = :u"),
         {{"u", QStringLiteral("401001")}},
         "e FPAS '99'"},
        {"conversora de despesa",
         QStringLiteral("update TBPCONTAS set TIPOCONTA = '3' where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set TIPOCONTA = '7' where CODIGO = :n"),
         {{"n", 206}},
         "Conversora 0206 na conta PCASP 237110200, tipo '3'"},
        {"conversora marcada como conta de transferência",
         QStringLiteral("update TBPCONTAS set TRANSFERENCIA = 1 where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set TRANSFERENCIA = 0 where CODIGO = :n"),
         {{"n", 206}},
         "Conversora 0206 na conta PCASP 237110200, tipo '7', transferência 1"},
        {"conversora sem fonte",
         QStringLiteral("update TBTPPAGO set ATIVA = 'N' where PCONTAS = :n"),
         QStringLiteral("update TBTPPAGO set ATIVA = 'S' where PCONTAS = :n"),
         {{"n", 206}},
         "transferência 0, 0 fonte(s)"},
        {"câmara sem grupo distinto",
         QStringLiteral("update TBORGAO set AUTARQUIA = 'N' where CODIGO = :o"),
         QStringLiteral("update TBORGAO set AUTARQUIA = 'S' where CODIGO = :o"),
         {{"o", QStringLiteral("01001")}},
         "Grupo de trabalho 1 sem órgão de \"Grupo Distinto\""},
        // The FUNDEB's receipts gone: what it spent is beyond them.
        {"FUNDEB aplicado além do recebido",
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '112'"),
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '112'"),
         {},
         "FUNDEB recebido e não aplicado negativo (Anexo VIII, linha 22)"},
        {"SUS recebido e não gasto",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '214'"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '214'"),
         {},
         "Fonte 214 paga no ano -"},
        {"FUNDEB recebido e não gasto",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '112'"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and TPPAGO = '112'"),
         {},
         "Fonte 112 paga no ano -"},
        {"pagamento acima do liquidado",
         QStringLiteral(
             "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, VL_EMP, HISTORICO, "
             "RETENCAO, NEMP, MMAA, DATACAD, OPERADOR, ID) values (999999, 600, 100, 1, '2021-12-30', 1000000, 2, 1, "
             "1000000, 'TESTE', 'N', :n, '122021', '2021-12-30', '00000000000', 999999999)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999999 and :n > 0"),
         {{"n", k.nemp}},
         "acima do liquidado"},
        {"retenção que não fecha com o bruto",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 0.01 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 0.01 where ID = :n"),
         {{"n", k.retencao}},
         "<> bruto"},
        {"anulação fora do bloco",
         QStringLiteral("update TBESTORNOEMP set CODIGO = 9 where CODIGO = :n"),
         QStringLiteral("update TBESTORNOEMP set CODIGO = :n where CODIGO = 9"),
         {{"n", k.anulacao}},
         "fora do bloco"},
        {"dotação sem saldo",
         QStringLiteral(
             "update TBLOADESPESAS d set VL_LEIATUAL = VL_LEIATUAL - 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.ORGAO = d.ORGAO and e.FUNCAO = d.FUNCAO and e.SUBFUNCAO = d.SUBFUNCAO and "
             "e.PROGRAMA = d.PROGRAMA and e.ACAO = d.ACAO and e.NDESP = d.NDESP and e.FONTE = d.FONTE)"),
         QStringLiteral(
             "update TBLOADESPESAS d set VL_LEIATUAL = VL_LEIATUAL + 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.ORGAO = d.ORGAO and e.FUNCAO = d.FUNCAO and e.SUBFUNCAO = d.SUBFUNCAO and "
             "e.PROGRAMA = d.PROGRAMA and e.ACAO = d.ACAO and e.NDESP = d.NDESP and e.FONTE = d.FONTE)"),
         {{"n", k.nemp}},
         "com saldo -"},
        // Credits of supplementary decrees moved past the year: the December
        // balance still counts them, the commitments made before them do not.
        {"empenho antes do crédito que o cobre",
         QStringLiteral("update TBDECRETO set DATA = DATA + 400 where TIPO = 'S' and :n > 0"),
         QStringLiteral("update TBDECRETO set DATA = DATA - 400 where TIPO = 'S' and :n > 0"),
         {{"n", 1}},
         "empenhada além do saldo"},
        {"decreto com origens além do crédito",
         QStringLiteral("update TBDECRETO set VALOR_SF = VALOR_SF + 1 where TIPO = 'S' and NUMERO = :d"),
         QStringLiteral("update TBDECRETO set VALOR_SF = VALOR_SF - 1 where TIPO = 'S' and NUMERO = :d"),
         {{"d", k.decretoSuplementar}},
         "origens do recurso somam"},
        {"fonte dotada além da previsão e da abertura",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + 5000000 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL - 5000000 where SEQUENCIA = :n"),
         {{"n", k.dotacaoRpps}},
         "Fonte 410 dotada em "},
        {"restos inscritos com disponibilidade que a fonte não abre",
         QStringLiteral("update TBCAIXA set VALOR = VALOR - :v where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR + :v where ID = :n"),
         {{"n", k.aberturaDeRestos}, {"v", k.saldoAberturaDeRestos}},
         "inscritos com disponibilidade: os da fonte somam "},
        {"duodécimo da câmara depois do dia 20",
         QStringLiteral("update TBCAIXA set DATAMOV = dateadd(25 - extract(day from DATAMOV) day to DATAMOV) where "
                        "ID = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data where ID = :n"),
         {{"n", k.duodecimo}, {"data", k.diaDoDuodecimo}},
         ", depois do dia 20 do mês"},
        {"mês sem duodécimo da câmara",
         QStringLiteral("update TBCAIXA set TPLANCAMENTO = 2 where ID = :n"),
         QStringLiteral("update TBCAIXA set TPLANCAMENTO = 1 where ID = :n"),
         {{"n", k.duodecimo}},
         "Câmara sem duodécimo em 01/2021"},
        {"duodécimos acima do teto da câmara",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1000000 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1000000 where ID = :n"),
         {{"n", k.duodecimo}},
         "acima de 7 % da receita de impostos e transferências constitucionais"},
        {"folha da câmara acima de 70 % dos duodécimos",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR + 20000 where CODIGO = :n"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR - 20000 where CODIGO = :n"),
         {{"n", k.liquidacaoFolhaCamara}},
         "acima de 70 % dos duodécimos recebidos"},
        {"consignação aberta com outro saldo que o do exercício anterior",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1 where ID = :n"),
         {{"n", k.aberturaConsignacao}},
         ", abertura do exercício "},
        {"pagamento na Sexta-feira Santa",
         QStringLiteral("update TBCAIXA set DATAMOV = '2021-04-02' where ID = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data where ID = :n"),
         {{"n", k.pagamento}, {"data", k.diaDoPagamento}},
         "TBCAIXA: 1 linha(s) em 02/04/2021, feriado nacional"},
        {"empenho num sábado",
         QStringLiteral("update TBEMPENHO set DATA = '2021-05-08' where NEMP = :n and cast(:data as date) is not null"),
         QStringLiteral("update TBEMPENHO set DATA = :data where NEMP = :n"),
         {{"n", k.nemp}, {"data", k.diaDoEmpenho}},
         "TBEMPENHO: 1 linha(s) em 08/05/2021, fim de semana"},
        {"crédito sem decreto",
         QStringLiteral("update TBLOADESPESAS set VL_SUP = coalesce(VL_SUP, 0) + 1 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_SUP = nullif(VL_SUP - 1, 0) where SEQUENCIA = :n"),
         {{"n", 1}},
         "diferem dos decretos"},
        {"restos cancelados acima do saldo",
         QStringLiteral(
             "insert into TBCANCEL_RESTOS (NUMERO_EST, NEMP, ANO, ORGAO, DATA, LIQUIDADO, VALOR, HISTORICO, MMAA, "
             "DATACAD, OPERADOR) select 99999, NEMP, ANO, ORGAO, '2021-12-01', 'N', 100000000, 'TESTE', '122021', "
             "'2021-12-01', '00000000000' from TBRESTOSAPG where NEMP = :n"),
         QStringLiteral("delete from TBCANCEL_RESTOS where NUMERO_EST = 99999 and :n > 0"),
         {{"n", k.resto}},
         "acima do saldo inscrito"},
        {"conta sem conta PCASP",
         QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = null where CODIGO = :n"),
         QStringLiteral("update TBPCONTAS set CONTABIL_PCASP = '111111900' where CODIGO = :n"),
         {{"n", 100}},
         "Conta 100 sem conta PCASP"},
        {"ação especial de outro tipo",
         QStringLiteral("update TBACAO set TIPO = 'O' where CODIGO = :n"),
         QStringLiteral("update TBACAO set TIPO = 'E' where CODIGO = :n"),
         {{"n", QStringLiteral("0001")}},
         "Ação 0001 com tipo 'O'"},
        {"especialidade de outra fonte",
         QStringLiteral("update TBLOADESPESAS set ESPECIALIDADE = 3 where FONTE = '001' and SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set ESPECIALIDADE = 0 where FONTE = '001' and SEQUENCIA = :n"),
         {{"n", 1}},
         "com especialidade 3 para a fonte 001"},
        {"empenho de obra não cadastrada",
         QStringLiteral("update TBEMPENHO set NUMEROOBRA = '99992021' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set NUMEROOBRA = (select min(NUMERO) from TBOBRA) where NEMP = :n"),
         {{"n", k.empenhoObra}},
         "aponta para obra não cadastrad"},
        {"empenhos de licitação acima do contrato",
         QStringLiteral(
             "update TBLICIFORNEC f set VALOR_ANO_ANTERIOR = VALOR + 100000000 where exists (select 1 from TBEMPENHO e "
             "where e.NEMP = :n and e.NUMEROLICI = f.NUMERO and e.FORNECEDOR = f.FORNECEDOR)"),
         QStringLiteral("update TBLICIFORNEC f set VALOR_ANO_ANTERIOR = null where exists (select 1 from TBEMPENHO e "
                        "where e.NEMP = :n and e.NUMEROLICI = f.NUMERO and e.FORNECEDOR = f.FORNECEDOR)"),
         {{"n", k.empenhoLicitado}},
         "acima do contrato"},
        {"estorno de pagamento que a tesouraria conta como saída",
         QStringLiteral("update TBCAIXA set DC = '+' where ID = :n"),
         QStringLiteral("update TBCAIXA set DC = '-' where ID = :n"),
         {{"n", k.estornoPagamento}},
         "com DC '+': o formulário grava '-'"},
        {"unidade sem Poder/Orgão",
         QStringLiteral("update TBEMPRESA set MSC_PO = null where UND_GESTORA = :n"),
         QStringLiteral("update TBEMPRESA set MSC_PO = '10131' where UND_GESTORA = :n"),
         {{"n", QStringLiteral("201001")}},
         "Unidade gestora 201001 com Poder/Orgão ''"},
        {"unidade sem município",
         QStringLiteral("update TBEMPRESA set CODMUNICIPIO = null where UND_GESTORA = :n"),
         QStringLiteral("update TBEMPRESA set CODMUNICIPIO = '2513703' where UND_GESTORA = :n"),
         {{"n", QStringLiteral("101001")}},
         "Unidade gestora 101001 com Poder/Orgão '20231' e município ''"},
        {"dívida sem juros",
         QStringLiteral(
             "insert into TBDIVIDACONSOLIDADA (ID_DIVIDA, UND_GESTORA, NUMERO, DATA, ANO, ORIGEM, CONTABIL_PCASP, "
             "VALOR_PRINCIPAL, VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, "
             "FORNECEDOR, TIPO) select 99, UND_GESTORA, 'TESTE', DATA, ANO, ORIGEM, CONTABIL_PCASP, VALOR_PRINCIPAL, "
             "VALOR_ENTE, VALOR_SEGURADO, VALOR_ACRESCIMOS, VALOR_CANCELADO, INDICE_ATUALIZACAO, FORNECEDOR, TIPO "
             "from TBDIVIDACONSOLIDADA where ID_DIVIDA = :n"),
         QStringLiteral("delete from TBDIVIDACONSOLIDADA where ID_DIVIDA = 99 and :n > 0"),
         {{"n", k.divida}},
         "Dívida 99 sem juros"},
        {"abertura que debita e credita a mesma conta",
         QStringLiteral("update TBCAIXA set CHAVE = CODCONTA where ID = :n"),
         QStringLiteral("update TBCAIXA set CHAVE = 206 where ID = :n"),
         {{"n", k.abertura}},
         "debita e credita a conta"},
        {"abertura sem os recursos do exercício anterior",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 2 where ID = :n"),
         {{"n", k.abertura}},
         "com FT_EXERCICIO '1'"},
        // A reversal of 30/12 two days later, as the fiscal deductions of
        // one seed had it: the year's journal never reads it.
        {"estorno de receita no exercício seguinte",
         QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-03', MMAA = '012022' where ID = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data, MMAA = :mmaa where ID = :n"),
         {{"n", k.estornoReceita},
          {"data", k.diaDoEstornoReceita},
          {"mmaa", Competencia::doDia(k.diaDoEstornoReceita).mmaaaa()}},
         " em 03/01/2022, competência '012022', fora do exercício de 2021"},
        // A row dated in another year though booked in a month of the
        // exercise: the day before the exercise in January, the day after it
        // in December.
        {"empenho de 31/12 do ano anterior em janeiro",
         QStringLiteral("update TBEMPENHO set DATA = '2020-12-31', MMAA = '012021' where NEMP = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBEMPENHO set DATA = :data, MMAA = :mmaa where NEMP = :n"),
         {{"n", k.nemp}, {"data", k.diaDoEmpenho}, {"mmaa", Competencia::doDia(k.diaDoEmpenho).mmaaaa()}},
         QStringLiteral("Empenho %1 em 31/12/2020, competência '012021', fora do exercício de 2021").arg(k.nemp)},
        {"estorno de receita de 01/01 do ano seguinte em dezembro",
         QStringLiteral("update TBCAIXA set DATAMOV = '2022-01-01', MMAA = '122021' where ID = :n and "
                        "cast(:data as date) is not null and cast(:mmaa as varchar(6)) > ''"),
         QStringLiteral("update TBCAIXA set DATAMOV = :data, MMAA = :mmaa where ID = :n"),
         {{"n", k.estornoReceita},
          {"data", k.diaDoEstornoReceita},
          {"mmaa", Competencia::doDia(k.diaDoEstornoReceita).mmaaaa()}},
         " em 01/01/2022, competência '122021', fora do exercício de 2021"},
        // The withholding of a payment taken in on another bank: the journal
        // books the payment's gross on its bank and the withholding on the
        // other, the treasury the net on the first.
        {"retenção num banco que não é o do pagamento",
         QStringLiteral("update TBCAIXA set CODCONTA = :outro where ID = :n and :banco > 0"),
         QStringLiteral("update TBCAIXA set CODCONTA = :banco where ID = :n and :outro > 0"),
         {{"n", k.retencao}, {"outro", k.outroBanco}, {"banco", k.bancoDaRetencao}},
         QStringLiteral("Conta bancária %1: saldo de caixa").arg(k.bancoDaRetencao)},
        {"estorno de receita que o saldo do banco somaria",
         QStringLiteral("update TBCAIXA set DC = '-' where ID = :n"),
         QStringLiteral("update TBCAIXA set DC = '+' where ID = :n"),
         {{"n", k.estornoReceita}},
         "com DC '-': o formulário grava '+'"},
        {"movimento sem FT_EXERCICIO",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = null where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         {{"n", k.retencao}},
         "com FT_EXERCICIO ''"},
        {"receita corrente ligada a um código STN de capital",
         QStringLiteral("update TBRECEITA set CODIGOSTN = (select min(CODIGO) from TBRECEITA_STNTCE where CODIGO "
                        "starting with '2') where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1118011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 (versão 2) ligada ao código STN 2"},
        {"PIS/PASEP com o dígito errado",
         QStringLiteral(
             "update TBFORNEC set PISPASEP = :errado where CODIGO = :n and cast(:certo as varchar(11)) > ''"),
         QStringLiteral(
             "update TBFORNEC set PISPASEP = :certo where CODIGO = :n and cast(:errado as varchar(11)) > ''"),
         {{"n", k.prestador}, {"errado", k.pisErrado}, {"certo", k.pis}},
         "de dígito inválido"},
        {"retenção sem a sua chave",
         QStringLiteral("update TBCAIXA set CHAVE = 0 where ID = :n and cast(:c as integer) > 0"),
         QStringLiteral("update TBCAIXA set CHAVE = :c where ID = :n"),
         {{"n", k.retencao}, {"c", k.chaveRetencao}},
         "sem a chave da conta de retenção"},
        {"base da SEFIP num elemento sem base",
         QStringLiteral("update TBCAIXA set VIBINSS = 100 where ID = :n"),
         QStringLiteral("update TBCAIXA set VIBINSS = null where ID = :n"),
         {{"n", contar(QStringLiteral("select min(c.ID) from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP where "
                                      "c.RD = 2 and c.OE = 1 and e.NDESP starting with '339030'"))}},
         "com base da SEFIP"},
        {"metas da LDO fora do orçamento",
         QStringLiteral("update TBLDO set VALOR01 = VALOR01 + 1 where RELATORIO = 2 and SEQUENCIA = :n"),
         QStringLiteral("update TBLDO set VALOR01 = VALOR01 - 1 where RELATORIO = 2 and SEQUENCIA = :n"),
         {{"n", 1}},
         "diferem do orçamento"},
        {"movimento anterior de conta que não é de banco",
         QStringLiteral("update TBMOVEXERCANT set PCONTAS = 600 where CODIGO = :n"),
         QStringLiteral("update TBMOVEXERCANT set PCONTAS = (select min(CODIGO) from TBPCONTAS where CODIGO >= 100 "
                        "and TIPOCONTA = '1') where CODIGO = :n"),
         {{"n", 1}},
         "fora do que a importação grava"},
        {"receita arrecadada sem código STN na versão do programa",
         QStringLiteral("update TBRECEITA set CODIGOSTN = null where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1118011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 arrecadada sem código STN na versão 2"},
        {"previsão de receita na versão antiga",
         QStringLiteral("update TBLOARECEITA set VERSAO_REC = 1 where CODIGO = :c"),
         QStringLiteral("update TBLOARECEITA set VERSAO_REC = 2 where CODIGO = :c"),
         {{"c", QStringLiteral("1112500100")}},
         "Previsão TBLOARECEITA da receita 1112500100 na versão '1'"},
        {"sequência do caixa atrás do maior ID",
         QStringLiteral("update TBCAIXA set ID = 999999998 where ID = :n"),
         QStringLiteral("update TBCAIXA set ID = :n where ID = 999999998"),
         {{"n", k.ultimoCaixa}},
         "abaixo do maior ID de TBCAIXA (999999998)"},
        {"receita numa fonte que o ano não tem",
         QStringLiteral("update TBCAIXA set TPPAGO = '998' where ID = :n"),
         QStringLiteral("update TBCAIXA set TPPAGO = '001' where ID = :n"),
         {{"n", k.receita001}},
         "com a fonte '998', que não está entre as fontes do ano"},
        {"lei orçamentária gravada como PPA",
         QStringLiteral("update TBLEIS set TIPO = 1 where NUMERO = :lei"),
         QStringLiteral("update TBLEIS set TIPO = 0 where NUMERO = :lei"),
         {{"lei", leiOrcamentaria(2021)}},
         "Lei Orçamentária (LOA, tipo 0) cadastrada 0 vez(es)"},
        {"lei orçamentária sem o valor do orçamento",
         QStringLiteral("update TBLEIS set VALOR = null where NUMERO = :lei"),
         QStringLiteral("update TBLEIS set VALOR = (select sum(VL_LEIATUAL) from TBLOADESPESAS where ANOLOA = '2021') "
                        "where NUMERO = :lei"),
         {{"lei", leiOrcamentaria(2021)}},
         "sem o valor do orçamento"},
        {"sem a LDO",
         QStringLiteral("update TBLEIS set TIPO = 3 where TIPO = 2 and :n > 0"),
         QStringLiteral("update TBLEIS set TIPO = 2 where NUMERO = '00602020' and :n > 0"),
         {{"n", 1}},
         "Lei de Diretrizes (LDO, tipo 2) cadastrada 0 vez(es)"},
        {"CPF do gestor com o dígito errado",
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = :errado where UND_GESTORA = '201001' and "
                        "cast(:certo as varchar(11)) > ''"),
         QStringLiteral("update TBEMPRESA set CPF_GESTOR = :certo where UND_GESTORA = '201001' and "
                        "cast(:errado as varchar(11)) > ''"),
         {{"errado", k.cpfErrado}, {"certo", k.cpfGestor}},
         "Unidade gestora 201001 com CPF do gestor"},
        {"responsável da DIRF sem CPF",
         QStringLiteral("update TBEMPRESA set CPFRESP = null where UND_GESTORA = '101001' and "
                        "cast(:cpf as varchar(11)) > ''"),
         QStringLiteral("update TBEMPRESA set CPFRESP = :cpf where UND_GESTORA = '101001'"),
         {{"cpf", b.value(QStringLiteral("select CPFRESP from TBEMPRESA where UND_GESTORA = '101001'")).asString()}},
         "Unidade gestora 101001 com CPF do responsável da DIRF ''"},
        {"nenhum órgão ordena despesa",
         QStringLiteral("update TBORGAO set ORDENADOR = 'N' where ORDENADOR = 'S' and :n > 0"),
         QStringLiteral("update TBORGAO set ORDENADOR = 'S' where UND_GESTORA in ('301001', '401001') and :n > 0"),
         {{"n", 1}},
         "Nenhum órgão com ordenador de despesa"},
        {"restos sem o liquidado dos exercícios anteriores",
         QStringLiteral("update TBRESTOSAPG set VALOR_LIQ_ANT = VALOR_LIQ_ANT + 1 where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set VALOR_LIQ_ANT = VALOR_LIQ_ANT - 1 where NEMP = :n"),
         {{"n", k.resto}},
         "não fecha com os saldos processado e não processado"},
        // A collection code linked to the tax's own nature is booked as the
        // tax: the year then collects none of that kind.
        {"dívida ativa do IPTU na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1112500300")},
          {"principal", QStringLiteral("1118011101")},
          {"natureza", QStringLiteral("1118011301")}},
         "Nenhuma arrecadação de dívida ativa de tributo"},
        {"multas da dívida ativa do IPTU na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1112500700")},
          {"principal", QStringLiteral("1118011101")},
          {"natureza", QStringLiteral("1118011401")}},
         "Nenhuma arrecadação de multas de tributo ou da sua dívida ativa"},
        {"juros da dívida ativa do ISS na natureza do imposto",
         naturezaDe(u"principal"),
         naturezaDe(u"natureza"),
         {{"c", QStringLiteral("1114511800")},
          {"principal", QStringLiteral("1118023101")},
          {"natureza", QStringLiteral("1118023401")}},
         "Nenhuma arrecadação de juros de mora de tributo ou da sua dívida ativa"},
        {"restos da dívida como outro elemento",
         QStringLiteral("update TBRESTOSAPG set NDESP = :outro where NDESP = :divida"),
         QStringLiteral("update TBRESTOSAPG set NDESP = :divida where NDESP = :outro"),
         {{"divida", QStringLiteral("4690710000")}, {"outro", QStringLiteral("4690700000")}},
         "Nenhum resto a pagar de elemento da dívida (71 a 77, 91) liquidado e pago"},
        {"repasse recebido diferente do concedido",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 1 where ID = :n"),
         {{"n", k.repasseRecebido}},
         "Repasses de"},
        // The share paid from the prefeitura's bank straight into the chamber's.
        {"repasse de banco a banco",
         QStringLiteral("update TBCAIXA set CHAVE = :banco where ID = :n and :conta > 0"),
         QStringLiteral("update TBCAIXA set CHAVE = :conta where ID = :n and :banco > 0"),
         {{"n", k.repasseConcedido}, {"conta", k.contaConcedida}, {"banco", k.bancoCamara}},
         "direto ao banco"},
        {"dedução do FUNDEB fora dos 20 %",
         QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                        "OE, DC, HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, FT_EXERCICIO, "
                        "ID) values (999998, :conta, :banco, 1, '1718012100', '2021-12-20', 1, 1, 1, '+', 'TESTE', "
                        "'N', '001', '122021', '2021-12-20', '00000000000', 3, 1, 999999998)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999998 and :conta > 0 and :banco > 0"),
         {{"conta", k.contaFpm}, {"banco", k.bancoCamara}},
         "Dedução do FUNDEB da receita 1718012100 em"},
        {"base do FUNDEB do exercício anterior sem a dedução",
         k.fpmAnterior.arg(1),
         QStringLiteral("delete from TBRECEITAEXERCANT where MMAA = '122020' and :valor > 0"),
         {{"valor", Currency::fromUnits(1000)}},
         "Dedução do FUNDEB da receita 1718012100 em 122020 no exercício anterior: 0,00, não 20 %"},
        {"restos pagos com os recursos do exercício",
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 1 where ID = :n"),
         QStringLiteral("update TBCAIXA set FT_EXERCICIO = 2 where ID = :n"),
         {{"n", k.pagamentoResto}},
         "com FT_EXERCICIO '1' e fonte"},
        {"empenho do regime próprio sem o detalhe da sua fonte",
         QStringLiteral("update TBEMPENHO set DETALHE_FT = '0000' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set DETALHE_FT = '1111' where NEMP = :n"),
         {{"n", k.empenhoRpps}},
         "das fontes 410 ou 420 com o detalhe \"0000\""},
        {"repasse concedido sem a unidade gestora de passagem",
         QStringLiteral("update TBPCONTAS set UG_SAGRES = null where CODIGO = :n and cast(:ug as varchar(6)) > ''"),
         QStringLiteral("update TBPCONTAS set UG_SAGRES = :ug where CODIGO = :n"),
         {{"n", k.contaConcedida}, {"ug", k.ugPassagem}},
         "os arquivos TransfConcedida e TransfRecebida do SAGRES não a leem"},
        {"empenho de um tipo de serviço sem cadastro",
         QStringLiteral("update TBEMPENHO set TPSERVICO = 99 where NEMP = :n and :tipo > 0"),
         QStringLiteral("update TBEMPENHO set TPSERVICO = :tipo where NEMP = :n"),
         {{"n", k.nemp}, {"tipo", k.tipoServico}},
         "com o tipo de serviço 99, que não está cadastrado"},
        {"pagamento além do caixa da fonte",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 100000000, VL_EMP = VL_EMP + 100000000 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 100000000, VL_EMP = VL_EMP - 100000000 where ID = :n"),
         {{"n", k.pagamento}},
         "paga-se do caixa que a fonte tem"},
        {"receita no banco de outra fonte",
         QStringLiteral("update TBCAIXA set CODCONTA = :outro where ID = :n and :banco > 0"),
         QStringLiteral("update TBCAIXA set CODCONTA = :banco where ID = :n and :outro > 0"),
         {{"n", k.receita001}, {"outro", k.bancoSem001}, {"banco", k.bancoDaReceita001}},
         "que não é de fonte 001"},
        // A body of the executive paying retirements: with no pension body
        // the journal books them as RGPS pensions.
        {"aposentadorias fora do órgão de previdência",
         QStringLiteral("update TBEMPENHO set NDESP = '3190010000' where NEMP = :n and cast(:ndesp as char(10)) > ''"),
         QStringLiteral("update TBEMPENHO set NDESP = :ndesp where NEMP = :n"),
         {{"n", k.nemp}, {"ndesp", k.naturezaEmpenho}},
         "com PODER '2': sem órgão de previdência (PODER 8 ou 9)"},
        {"contribuição patronal lida como a dos segurados",
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218011101' where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218031101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1215011200")}},
         "Receita 1215011200 (CONTRIBUICAO PATRONAL AO REGIME PROPRIO) com o código STN 1218011101"},
        {"contribuição do servidor lida como patronal",
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218031101' where CODIGO = :c and VERSAO = 2"),
         QStringLiteral("update TBRECEITA set CODIGOSTN = '1218011101' where CODIGO = :c and VERSAO = 2"),
         {{"c", QStringLiteral("1215011100")}},
         "Receita 1215011100 (CONTRIBUICAO DO SERVIDOR AO REGIME PROPRIO) com o código STN 1218031101"},
        {"lei orçamentária desequilibrada",
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL + 1 where SEQUENCIA = :n"),
         QStringLiteral("update TBLOADESPESAS set VL_LEIATUAL = VL_LEIATUAL - 1 where SEQUENCIA = :n"),
         {{"n", 1}},
         "Lei orçamentária desequilibrada"},
        // December's ISS is a few reais: a deduction of a thousand passes it.
        {"dedução do ISS acima do ISS do mês",
         QStringLiteral("insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, "
                        "OE, DC, HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, FT_EXERCICIO, "
                        "ID) values (999998, :conta, 100, 1, '1114511100', '2021-12-20', :valor, 1, 1, '+', "
                        "'TESTE', 'N', '001', '122021', '2021-12-20', '00000000000', 5, 1, 999999998)"),
         QStringLiteral("delete from TBCAIXA where ID = 999999998 and :conta > 0 and :valor > 0"),
         {{"conta", k.contaIss}, {"valor", k.issDezembro + Currency::fromCents(1)}},
         "Deduções do ISS da fonte 001 em 122021 ("},
        {"resto a pagar inscrito negativo",
         QStringLiteral("update TBRESTOSAPG set VALOR_EMP = -VALOR_EMP where NEMP = :n"),
         QStringLiteral("update TBRESTOSAPG set VALOR_EMP = -VALOR_EMP where NEMP = :n"),
         {{"n", k.resto}},
         "inscritos negativos"},
        // Paid at the net, the withholdings not marked: no restos payment
        // of the year withholds.
        {"restos pagos sem retenção",
         QStringLiteral("update TBCAIXA set VL_EMP = iif(RD = 2, VALOR, VL_EMP), RETENCAO = iif(RD = 1, 'N', "
                        "RETENCAO) where CODIGO = :c and NEMP_RP is not null and :bruto > 0"),
         QStringLiteral("update TBCAIXA set VL_EMP = iif(RD = 2, :bruto, VL_EMP), RETENCAO = iif(RD = 1, 'S', "
                        "RETENCAO) where CODIGO = :c and NEMP_RP is not null"),
         {{"c", k.codigoRestoRetido}, {"bruto", k.brutoRestoRetido}},
         "Nenhum pagamento de restos a pagar com retenção"},
        {"restos pagos com o líquido fora do bruto menos as retenções",
         QStringLiteral("update TBCAIXA set VALOR = VALOR + 0.01 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR - 0.01 where ID = :n"),
         {{"n", k.pagamentoRestoRetido}},
         "não é o líquido"},
        {"liquidação estornada de empenho da dívida sem a dívida",
         QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = null where NEMP = :n and :d > 0"),
         QStringLiteral("update TBEMPENHO set DIVIDACONSOLIDADA = :d where NEMP = :n"),
         {{"n", k.empenhoDividaEstornado}, {"d", k.dividaEstornada}},
         "Nenhuma liquidação estornada de empenho da dívida"},
        {"receita arrecadada sem previsão",
         QStringLiteral("update TBLOARECEITA set ANOLOA = '2020' where CODIGO = :c"),
         QStringLiteral("update TBLOARECEITA set ANOLOA = '2021' where CODIGO = :c"),
         {{"c", QStringLiteral("1112500100")}},
         "Receita 1112500100 arrecadada sem previsão na lei orçamentária"},
        // Marked as no asset: the check of the registered ones passes it.
        {"empenho do elemento 52 sem bem",
         QStringLiteral("update TBEMPENHO set BENS = 'N' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set BENS = 'S' where NEMP = :n"),
         {{"n", k.empenhoBem}},
         "do elemento 52 (subelemento"},
        {"empenho do elemento 51 sem obra",
         QStringLiteral("update TBEMPENHO set OBRA = 'N' where NEMP = :n"),
         QStringLiteral("update TBEMPENHO set OBRA = 'S' where NEMP = :n"),
         {{"n", k.empenhoObraDoElemento}},
         "do elemento 51 (subelemento"},
        // Each limit: the spending that meets it moved out of its função,
        // or the payroll liquidated three or twenty times over.
        {"saúde abaixo de 15 %",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '10' and FONTE = '211'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '10' where FUNCAO = '99'"),
         {},
         "Limite saude (Anexo XII, linha PERCENT): "},
        {"educação abaixo de 25 %",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '12' and FONTE = '111'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '12' where FUNCAO = '99'"),
         {},
         "Limite educacao (Anexo VIII, linha 33): "},
        {"FUNDEB abaixo de 70 % nos profissionais",
         QStringLiteral("update TBEMPENHO set FUNCAO = '99' where FUNCAO = '12' and FONTE = '112' and NDESP "
                        "starting with '31'"),
         QStringLiteral("update TBEMPENHO set FUNCAO = '12' where FUNCAO = '99'"),
         {},
         "Limite fundeb (Anexo VIII, linha 19): "},
        {"pessoal do executivo acima de 54 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO <> '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO <> '01001')"),
         {},
         "Limite pessoal executivo (RGF Anexo I, linha VIII): "},
        {"pessoal do legislativo acima de 6 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 20 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 20 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         {},
         "Limite pessoal legislativo (RGF Anexo I, linha VIII): "},
        // The chamber's payroll reversed out of its liquidations: a chamber
        // without a staff.
        {"pessoal do legislativo abaixo de 0,25 %",
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '31' and ORGAO = '01001')"),
         {},
         "sobre a receita corrente líquida de "},
        // The cash statement of the health taxes once most of their revenue
        // is gone.
        {"caixa da saúde abaixo das obrigações",
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '211'"),
         QStringLiteral("update TBCAIXA set VALOR = -VALOR where RD = 1 and OE = 1 and TPPAGO = '211'"),
         {},
         "RGF Anexo V, Executivo, Receitas de Impostos e Transf. Impostos - Saúde: disponibilidade líquida -"},
        {"anulação de decreto sem a anulação por origem",
         QStringLiteral("update TBDECRETO set VALOR_AD = 0 where TIPO = 'A' and NUMERO = :n"),
         QStringLiteral("update TBDECRETO set VALOR_AD = VALOR where TIPO = 'A' and NUMERO = :n"),
         {{"n", k.decretoAnulacao}},
         "crédito A da dotação"},
        {"patronal acima de 30 % da folha",
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR * 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO <> '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = VALOR / 3 where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO <> '01001')"),
         {},
         "Obrigações patronais do executivo"},
        {"patronal abaixo de 10 % da folha",
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO = '01001')"),
         QStringLiteral("update TBLIQUIDACAO set VALOR = -VALOR where EMPENHO in (select NEMP from TBEMPENHO "
                        "where NDESP starting with '319013' and ORGAO = '01001')"),
         {},
         "Obrigações patronais do legislativo"},
        {"empenhos do ano em dezembro",
         QStringLiteral("update TBEMPENHO set DATACAD = DATA, DATA = '2021-12-15' where NEMP in (select NEMP from "
                        "TBEMPENHO where TPEMPENHO = '2')"),
         QStringLiteral("update TBEMPENHO set DATA = DATACAD where NEMP in (select NEMP from TBEMPENHO where "
                        "TPEMPENHO = '2')"),
         {},
         "Empenhos empenhados em dezembro"},
        {"mínimo da saúde sem pagar",
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and NEMP in (select NEMP from "
                        "TBEMPENHO where FUNCAO = '10' and FONTE = '211')"),
         QStringLiteral("update TBCAIXA set VL_EMP = -VL_EMP where RD = 2 and OE = 1 and NEMP in (select NEMP from "
                        "TBEMPENHO where FUNCAO = '10' and FONTE = '211')"),
         {},
         "Gastos do mínimo da saúde: pagos"},
        {"consignação aberta além de dois meses",
         QStringLiteral("update TBCAIXA set VALOR = VALOR * 100 where ID = :n"),
         QStringLiteral("update TBCAIXA set VALOR = VALOR / 100 where ID = :n"),
         {{"n", k.aberturaConsignacao}},
         "mais de dois meses do que recebe"},
        {"consignação da abertura recolhida depois de março",
         QStringLiteral("update TBCAIXA set DATAMOV = '2021-04-15' where RD = 2 and OE = 2 and COMPETENCIA_REF = "
                        "'122020' and :n > 0"),
         QStringLiteral("update TBCAIXA set DATAMOV = DATACAD where RD = 2 and OE = 2 and COMPETENCIA_REF = '122020' "
                        "and :n > 0"),
         {{"n", k.aberturaConsignacao}},
         "recolhe 0,00 dele até março"},
        // The same year checked as 2022: its fontes are of the edition of
        // 2018 to 2021, not of the 2022 table (500 to 899).
        {"fontes de outra edição que a do exercício",
         QStringLiteral("update TBCAIXA set TPPAGO = TPPAGO where ID = :n"),
         QStringLiteral("update TBCAIXA set TPPAGO = TPPAGO where ID = :n"),
         {{"n", k.receita001}},
         "', que não está entre as fontes do ano (edição 3 de 2022): é da edição 2",
         2022},
    };
    // The count comes from the array itself, so a case added anywhere in the table enters the
    // split with no number to update. It can move the borders between parts, though: a case may
    // then run in another part and after other neighbours, which is one more reason for each case
    // to leave the year as it found it. The conversion to int keeps the arithmetic below in one
    // signed type, the same as that of the loop index and of GetParam().
    const int total = int(std::size(casos));
    // Each part takes the half-open range from de up to, but not including, ate. The end of one
    // part is computed by the same formula as the start of the next, so the ranges neither overlap
    // nor leave a gap, and the last one ends at total. With 100 cases, part 2 runs from 100 * 2 /
    // 6 = 33 to 100 * 3 / 6 = 50, that is cases 33 to 49, and the parts hold 16 or 17 cases. The
    // product must come before the division: 2 / 6 alone is 0 in integers, and every part but the
    // last would be empty.
    const int de = total * GetParam() / kPartesConferencia, ate = total * (GetParam() + 1) / kPartesConferencia;
    // An empty range would skip the loop and leave a part that passes without having tried a
    // single rule. That happens when there are fewer cases than parts: with 5 cases, part 0 would
    // run from 0 to 5 * 1 / 6 = 0. With at least as many cases as parts, every range holds one or
    // more. The assertion is fatal, so such a part stops here and does not go on to the closing
    // check, which could succeed by itself.
    ASSERT_LT(de, ate);
    // The cases run one after another in table order, with a single rule's break in place at a
    // time, so a message can be traced to the break that caused it. Leaving the loop early is
    // possible through the fatal assertion inside it: the rest of the part and the closing check
    // are then not run, and their absence from the output says nothing about them. A failed
    // expectation on a message, by contrast, lets the next case go on.
    for (int i = de; i < ate; ++i) {
        // The reference spares a copy of the strings and of the parameter list for each case. The
        // name in c.regra goes into both failure messages below because the test name carries just
        // the number of the part: without it, a failure would not say which of the part's many
        // cases it belongs to. Names in the table should therefore stay distinct enough to find
        // the row by searching for the text.
        const auto& c = casos[i];
        // The break must touch at least one row. With none, the year would still be whole, and the
        // missing message would look like a fault of the rule instead of a key that no longer
        // points at anything. Stopping here skips the repair, which is right because there is
        // nothing to undo. The row count does not prove that a value changed: the last case sets
        // TPPAGO to itself, which still counts its row. Some breaks derive their value from the
        // row: 25 minus the day moves a date of the 18th by 7 days, to the 25th of the same month.
        ASSERT_GT(b.execute(c.quebrar, c.p), 0) << c.regra;
        // The whole check runs, not just the rule under test, so this call is where the time of a
        // part goes. Its result is kept in r because the comparison comes after the repair, when
        // the database no longer shows the break. The year passed is the one the rows are judged
        // by, not one that is written to them: the last case leaves the data as it is and passes
        // 2022, and the sources of funds that suit 2021 must then be reported as belonging to
        // another edition.
        const ResultadoConferencia r = conferirAno(b, c.ano);
        // The repair comes before the message is judged, so the year is put back whatever the
        // verdict. It has to be the exact inverse of the break. Sign changes undo themselves when
        // the same statement runs twice; a null VL_SUP becomes 1 and nullif(1 - 1, 0) makes it
        // null again. Repairs that find their rows by a marker, such as FUNCAO '99' or ID
        // 999999998, need that marker to be absent from the generated year, or they would also
        // change rows the break never touched. Repairs with a literal, such as CEP '58865000',
        // must match what the generator writes.
        b.execute(c.consertar, c.p);
        // A break may upset several rules at once, so the expected text has to be found among the
        // failures, not be the only one. Joining with a line break keeps a fragment from matching
        // across the end of one message and the start of the next. Many fragments stop before an
        // amount, so they hold when the generated figures change; "Fonte 214 paga no ano -" ends
        // at the minus sign and so still requires a negative value. The expectation is not fatal,
        // and on failure it prints everything the check reported, which shows whether the wording
        // changed or the rule kept silent.
        EXPECT_TRUE(r.falhas.join(u'\n').contains(c.esperado)) << c.regra << ": " << r.falhas.join(u'\n').toStdString();
    }
    // The repairs are not checked one by one, so this last run is what notices a case that left
    // the year broken. It also gives the searches above their meaning: the year passes without the
    // breaks, so the messages found came from them. It always checks as 2021, also in the part
    // whose last case used 2022. When it fails, look for the culprit among the repairs of this
    // part's own range first. A leftover that breaks no rule of the check would pass unnoticed
    // here, so each repair still has to be exact.
    EXPECT_TRUE(conferirAno(b, 2021).ok());
}

// Range leaves out its upper end, so the parameters are 0 to 5, one for each part. The bound must
// be the same constant that divides the table in the test: a shorter range would leave the last
// cases out with no failure to show it, and a longer one would index past the end of the table.
// GoogleTest registers each value as a test of its own, with the number at the end of its name, so
// one part can be run alone with a filter. Each added part also repeats the gathering of the keys
// and the closing check.
INSTANTIATE_TEST_SUITE_P(Partes, ConferenciaQuebrada, ::testing::Range(0, kPartesConferencia));

} // namespace
} // namespace tavrin::gerador
