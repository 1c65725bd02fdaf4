// Cash rows and registry rows the windows refuse to save, brought by a
// month's set: the import refuses each before deleting anything, by the
// same rules and messages, with or without the record of the export.
#include "RegrasImportacaoTeste.h"
#include "db/Query.h"
#include "registries/CadastroFornecedor.h"
#include "registries/CadastroObra.h"
#include "registries/PlanoContas.h"
#include "registries/RegrasCadastros.h"
#include "treasury/RegrasTesouraria.h"

#include <QSet>

using namespace Qt::StringLiterals;
using namespace tavrin;

namespace {

class RegrasCaixaCadastrosImportacao : public test::RegrasImportacaoTeste {};

const QString kCaixa = u"CAIXA"_s;

QString campoCaixa(const QStringList& c, const char* nome)
{
    return test::RegrasImportacaoTeste::campo(c, kCaixa, nome);
}

bool pagamento(const QStringList& c)
{
    return campoCaixa(c, "RD").toInt() == 2 && campoCaixa(c, "OE").toInt() == 1 &&
           campoCaixa(c, "TPLANCAMENTO").toInt() == 1;
}

// An account code as the refusal shows it.
QString codigoConta(int codigo)
{
    return QString::number(codigo);
}

int primeiraConta(db::Database& b, const QString& onde)
{
    return int(b.value(u"select first 1 CODIGO from TBPCONTAS where %1 order by CODIGO"_s.arg(onde)).asInteger());
}

TEST_F(RegrasCaixaCadastrosImportacao, CashRowsTheTreasuryWindowsRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-caixa.fdb"_s);
    // A payment's commitment is of its organ's work group; the banks of
    // another group, and a revenue account, are no account it leaves.
    const int receita = primeiraConta(b, u"TIPOCONTA = '2'"_s);
    ASSERT_GT(receita, 0);
    const int grupo = int(
        b.value(
             u"select first 1 o.GRUPO_CONT from TBCAIXA c join TBEMPENHO e on e.NEMP = c.NEMP join TBORGAO o on "
             u"o.CODIGO = e.ORGAO where c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1 and c.MMAA = :m order by c.ID"_s,
             {{u"m"_s, kDezembro}})
            .asInteger());
    const int bancoDeOutroGrupo = primeiraConta(b, u"TIPOCONTA = '1' and GRUPO_CONTA is distinct from %1"_s.arg(grupo));
    ASSERT_GT(bancoDeOutroGrupo, 0) << "um só grupo de trabalho no ano";
    const int bancoDaCamara = primeiraConta(b, u"TIPOCONTA = '1' and GRUPOPCASP starting with '1'"_s);
    ASSERT_GT(bancoDaCamara, 0) << "a câmara sem conta bancária";
    const QSet<int> concedidas = [&] {
        QSet<int> s;
        db::Query q(b);
        q.setSql(u"select CODIGO from TBPCONTAS where TRANSFERENCIA = 1 and CONTABIL_PCASP starting with '35'"_s);
        q.open();
        for (; !q.eof(); q.next())
            s.insert(q.field(0).asInt());
        return s;
    }();
    const auto doGrupo = [grupo](const QStringList& c) {
        return pagamento(c) && campoCaixa(c, "NEMP").toLongLong() / 1000000 == grupo;
    };
    const auto comNota = [](const QStringList& c) { return pagamento(c) && !campoCaixa(c, "DATANF").isEmpty(); };
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a payment out of a revenue account",
         kCaixa,
         "CODCONTA",
         codigoConta(receita),
         kMsgContaNaoBancaria.arg(receita),
         pagamento,
         {},
         kDezembro},
        {"a payment out of another work group's bank",
         kCaixa,
         "CODCONTA",
         codigoConta(bancoDeOutroGrupo),
         kMsgBancoOutroGrupo.arg(bancoDeOutroGrupo).arg(grupo),
         doGrupo,
         {},
         kDezembro},
        {"the executive's twelfth out of the chamber's bank", kCaixa, "CODCONTA", codigoConta(bancoDaCamara),
         kMsgDuodecimoBancoCamara.arg(bancoDaCamara),
         [&](const QStringList& c) {
             return campoCaixa(c, "RD").toInt() == 3 && concedidas.contains(campoCaixa(c, "CHAVE").toInt());
         }},
        {"a payment of TPLANCAMENTO 9",
         kCaixa,
         "TPLANCAMENTO",
         u"9"_s,
         kMsgTipoLancamentoCaixa.arg(9),
         pagamento,
         {},
         kDezembro},
        {"a payment of RETENCAO X",
         kCaixa,
         "RETENCAO",
         u"X"_s,
         kMsgRetencaoCaixa.arg(u"X"_s),
         pagamento,
         {},
         kDezembro},
        {"an invoice dated after the month",
         kCaixa,
         "DATANF",
         u"01/01/2022"_s,
         kMsgNotaAposCompetencia,
         comNota,
         {},
         kDezembro},
        {"an invoice of 1999", kCaixa, "DATANF", u"31/12/1999"_s, kMsgAnoNotaInvalido, comNota, {}, kDezembro},
        {"a payment history PAGTO",
         kCaixa,
         "HISTORICO",
         u"PAGTO"_s,
         kMsgHistoricoPagamentoCurto,
         pagamento,
         {},
         kDezembro},
    };
    conferirCasos(b, casos);
}

TEST_F(RegrasCaixaCadastrosImportacao, RegistryRowsTheRegistriesRefuseAreRefused)
{
    db::Database b;
    abrirAno(b, u"ano-cadastros.fdb"_s);
    const auto doTipo = [](const char* tipo) {
        return
            [tipo](const QStringList& c) { return campo(c, u"FORNECEDOR"_s, "TIPOCREDOR") == QLatin1StringView(tipo); };
    };
    const auto bancaria = [](const QStringList& c) { return campo(c, u"PCONTAS"_s, "TIPOCONTA") == u"1"; };
    const std::vector<test::CasoRegraImportacao> casos = {
        {"a creditor of CPF 111.111.111-11", u"FORNECEDOR"_s, "CPFCNPJ", u"00011111111111"_s, kMsgCpfInvalidoFornecedor,
         doTipo("1")},
        {"a creditor of CNPJ 12345678000100", u"FORNECEDOR"_s, "CPFCNPJ", u"12345678000100"_s,
         kMsgCnpjInvalidoFornecedor, doTipo("2")},
        {"a bank account of BANCO 1", u"PCONTAS"_s, "BANCO", u"1"_s, kMsgZerosAEsquerda, bancaria},
        {"a bank account of AGENCIA 12", u"PCONTAS"_s, "AGENCIA", u"12"_s, kMsgZerosAEsquerda, bancaria},
        {"an account of TIPOCONTA 9", u"PCONTAS"_s, "TIPOCONTA", u"9"_s, msgTipoContaInvalido(u"9"_s)},
        {"a procurement of -10,00", u"LICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor Licitado"_s, u"-10,00"_s)},
        {"a participant of -10,00", u"FORNECLICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor Contratado R$"_s, u"-10,00"_s)},
        {"an amendment of -10,00", u"ADITIVOLICITACAO"_s, "VALOR", u"-10,00"_s,
         msgValorNegativo(u"Valor do Aditivo"_s, u"-10,00"_s)},
        {"a work of VLORCADO -10,00", u"OBRAS"_s, "VLORCADO", u"-10,00"_s, kMsgInformeValorOrcado},
        {"an asset of -10,00", u"BENS"_s, "VALOR", u"-10,00"_s, msgValorNegativo(u"Valor*"_s, u"-10,00"_s)},
    };
    conferirCasos(b, casos);
}

} // namespace
