// A month's set whose rows name what the receiving year lacks (an account, an
// organ, a fonte, a nature or the appropriation they make, a revenue or
// extra-budget code) or carry an amount no window stores: the import refuses
// it naming the file, the line, the field and the value, and no table
// changes, with or without the record of its export. And the account a run
// gives of a set without the record for the files whose table the import
// deletes in part and fills again from them.
#include "interchange/ImportacaoIntercambio.h"

#include "AnosGeradosTeste.h"
#include "ArquivosIntercambioTeste.h"
#include "GeradorAno.h"
#include "ResumoTabelasTeste.h"
#include "ScriptedInteraction.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "core/Currency.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/Decreto.h"
#include "execution/DotacaoEmpenho.h"
#include "execution/Empenho.h"
#include "execution/Remanejamento.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/ExportacaoIntercambio.h"
#include "interchange/LeitoresImportacao.h"
#include "shell/CadastroEmpresa.h"
#include "treasury/FormularioCaixa.h"
#include "treasury/Transferencia.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using namespace tavrin;
using namespace tavrin::intercambio;

namespace {

const QString kUnidade = u"201001"_s;
const QString kDezembro = u"122021"_s;
const QString kJaneiro = u"012021"_s;

QString nomeArquivo(const QString& tabela, const QString& comp)
{
    return nomeArquivoIntercambio(kUnidade, tabela, comp);
}

qsizetype indiceCampo(const QString& tabela, const char* campo)
{
    return test::campoIntercambioTeste(tabelaIntercambio(tabela), campo);
}

QString campo(const QStringList& campos, const QString& tabela, const char* nome)
{
    return campos[indiceCampo(tabela, nome)];
}

std::vector<QStringList> linhasArquivo(const QString& pasta, const QString& tabela, const QString& comp)
{
    return test::camposArquivoIntercambioTeste(QDir(pasta).filePath(nomeArquivo(tabela, comp)),
                                               tabelaIntercambio(tabela));
}

// The file's first line, as fields; none for an empty file.
QStringList primeiraDoArquivo(const QString& pasta, const QString& tabela, const QString& comp)
{
    const auto linhas = linhasArquivo(pasta, tabela, comp);
    return linhas.empty() ? QStringList() : linhas.front();
}

void gravarLinhas(const QString& pasta, const QString& tabela, const QString& comp,
                  const std::vector<QStringList>& linhas)
{
    test::gravarCamposIntercambioTeste(QDir(pasta).filePath(nomeArquivo(tabela, comp)), linhas);
}

// The first line of the file that `escolher` picks, changed by `mudar`: its
// number in the file (1 for the first), 0 when no line was picked.
int mudarLinha(const QString& pasta, const QString& tabela, const QString& comp,
               const std::function<bool(const QStringList&)>& escolher, const std::function<void(QStringList&)>& mudar)
{
    auto linhas = linhasArquivo(pasta, tabela, comp);
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (escolher(linhas[i])) {
            mudar(linhas[i]);
            gravarLinhas(pasta, tabela, comp, linhas);
            return static_cast<int>(i) + 1;
        }
    return 0;
}

// A line added at the end of the file: its number.
int acrescentarLinha(const QString& pasta, const QString& tabela, const QString& comp, const QStringList& campos)
{
    auto linhas = linhasArquivo(pasta, tabela, comp);
    linhas.push_back(campos);
    gravarLinhas(pasta, tabela, comp, linhas);
    return static_cast<int>(linhas.size());
}

// Sets one field of a line.
std::function<void(QStringList&)> definir(const QString& tabela, const char* nome, const QString& valor)
{
    return [=](QStringList& c) { c[indiceCampo(tabela, nome)] = valor; };
}

// A cash line made an opening row (RD 0, OE 0, on the side the opening
// window writes) of counterpart account `chave`.
std::function<void(QStringList&)> linhaAbertura(const QString& chave)
{
    return [=](QStringList& c) {
        for (const auto& [nome, valor] :
             {std::pair{"RD", u"0"_s}, std::pair{"OE", u"0"_s}, std::pair{"DC", u"-"_s}, std::pair{"CHAVE", chave}})
            definir(u"CAIXA"_s, nome, valor)(c);
    };
}

QString valorArquivo(const Currency& v)
{
    return v.toPlainString().replace(u'.', u',');
}

std::vector<db::Value> primeiraLinha(db::Database& b, const QString& sql, const db::Params& p = {})
{
    db::Query q(b);
    q.setSql(sql);
    q.bind(p);
    q.open();
    return q.eof() ? std::vector<db::Value>() : q.rows().front();
}

class ReferenciasImportacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta_ = std::make_unique<QTemporaryDir>();
        ctx().UnidadeGestora = kUnidade;
        ctx().CpfOperador = u"00000000191"_s;
        ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
        db::Database a;
        abrirAno(a, u"ano.fdb"_s);
        // The year's first month before December with a reallocation: its set
        // carries reallocation rows and the appropriations they name, which
        // the cases make December's.
        mesRemanejamento_ =
            a.value(u"select first 1 MMAA from TBREMANEJAMENTO where MMAA <> :d and MMAA like '%2021' order by MMAA"_s,
                    {{u"d"_s, kDezembro}})
                .asString()
                .trimmed();
        // January (the chart's month), February (decrees), that month and
        // December.
        QStringList meses = {kJaneiro, u"022021"_s, mesRemanejamento_, kDezembro};
        meses.removeAll(QString());
        meses.removeDuplicates();
        for (const QString& comp : meses)
            exportar(a, comp, pasta_->filePath(comp));
    }
    static void TearDownTestSuite() { pasta_.reset(); }

    static void abrirAno(db::Database& b, const QString& nome)
    {
        test::abrirAnoGerado(b, pasta_->filePath(nome), gerador::ParametrosGeracao::pequeno(1));
    }

    static void exportar(db::Database& a, const QString& comp, const QString& pasta)
    {
        QDir().mkpath(pasta);
        SaidaExportacao saida;
        saida.linha = [](const QString&) {};
        exportarCompetencia(a, {pasta, comp, kUnidade, false}, saida);
    }

    // `pasta` made anew with the files of `origem`, the record of the export
    // only when asked for.
    static void copiarMes(const QString& origem, const QString& pasta, const QString& comp, bool comRegistro)
    {
        QDir(pasta).removeRecursively();
        QDir().mkpath(pasta);
        const QString registro = nomeArquivo(kArquivoConferencia, comp);
        for (const QString& nome : QDir(origem).entryList(QDir::Files))
            if (comRegistro || nome != registro)
                ASSERT_TRUE(QFile::copy(QDir(origem).filePath(nome), QDir(pasta).filePath(nome)));
    }

    struct Resultado {
        ResultadoImportacao resultado;
        QStringList log;
    };
    // The month's import, answering yes to starting it and to a set without
    // the record.
    static Resultado importar(db::Database& b, const QString& comp, const QString& pasta)
    {
        ctx().CompetenciaAtual = comp;
        ContextoRotinas contexto;
        contexto.competencia = comp;
        contexto.idUnidade = u"01"_s;
        contexto.pastaPrograma = pasta_->path() + u"/"_s;
        const OpcoesImportacao opcoes{pasta, comp, kUnidade};
        test::ScriptedInteraction interacao;
        interacao.yes().yes();
        Resultado r;
        const auto linha = [&r](const QString& l) { r.log << l; };
        const auto leitores =
            leitoresArquivosImportacao(b, {opcoes, ModoImportacao::Competencia, u"00000000191"_s}, linha);
        r.resultado = importarCompetencia(b, contexto, opcoes, {[&r] { r.log.clear(); }, linha}, leitores,
                                          [](const QString&) { return ResultadoBackup::Realizado; });
        return r;
    }

    static inline std::unique_ptr<QTemporaryDir> pasta_;
    static inline QString mesRemanejamento_;
};

// December of the generated year, one file damaged per case so that one of
// its rows names something the year lacks (and no set file brings) or an
// amount no window stores: every reference the windows check when they save
// such a row (the accounts, organs, natures, fontes and appropriations; the
// creditors of commitments, cash rows, participants, amendments and debts;
// a commitment's service type, procurement won by its creditor, work, asset,
// agreement and debt; a resto a pagar's fonte; the revenue code of every
// kind of cash row). Each set is imported without the record of its
// export and with a record written for it as it now stands (as a program
// that exports such rows writes one): the run is refused naming the file,
// the line, the field and the value, and every table stays as it was. The
// untouched set imports, and the year's journal is rebuilt.
TEST_F(ReferenciasImportacao, RowsNamingWhatTheYearLacksAreRefusedWithOrWithoutTheRecord)
{
    db::Database b;
    abrirAno(b, u"ano-referencias.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const QString origem = pasta_->filePath(kDezembro);
    const QString pasta = pasta_->filePath(u"dezembro-referencias"_s);
    const auto doTipo = [](const char* rd, const char* oe) {
        return [=](const QStringList& c) {
            return campo(c, u"CAIXA"_s, "RD") == QLatin1StringView(rd) &&
                   campo(c, u"CAIXA"_s, "OE") == QLatin1StringView(oe) && campo(c, u"CAIXA"_s, "NEMP").isEmpty() &&
                   campo(c, u"CAIXA"_s, "NEMP_RP").isEmpty() && campo(c, u"CAIXA"_s, "TPLANCAMENTO") == u"1";
        };
    };
    const auto qualquer = [](const QStringList&) { return true; };
    // A payment of a commitment whose net is its gross.
    const auto pagamentoSemRetencao = [](const QStringList& c) {
        return campo(c, u"CAIXA"_s, "RD") == u"2" && campo(c, u"CAIXA"_s, "OE") == u"1" &&
               !campo(c, u"CAIXA"_s, "NEMP").isEmpty() &&
               campo(c, u"CAIXA"_s, "VALOR") == campo(c, u"CAIXA"_s, "VL_EMP");
    };
    const auto empenhos = linhasArquivo(origem, u"EMPENHO"_s, kDezembro);
    ASSERT_FALSE(empenhos.empty()) << "dezembro sem empenho";
    // A nature the year registers that makes no appropriation with the
    // classification of December's first commitment.
    const QStringList& empenho = empenhos.front();
    const auto deEmpenho = [&](const char* nome) { return db::Value(campo(empenho, u"EMPENHO"_s, nome)); };
    const QString naturezaSemDotacao =
        b.value(u"select first 1 n.CODIGO from TBNDESP n where not exists (select 1 from TBLOADESPESAS l "
                u"where l.ORGAO = :o and l.FUNCAO = :f and l.SUBFUNCAO = :s and l.PROGRAMA = :p and l.ACAO = :a "
                u"and l.NDESP = n.CODIGO and l.FONTE = :r and l.ANOLOA = '2021') order by n.CODIGO"_s,
                {{u"o"_s, deEmpenho("ORGAO")},
                 {u"f"_s, deEmpenho("FUNCAO")},
                 {u"s"_s, deEmpenho("SUBFUNCAO")},
                 {u"p"_s, deEmpenho("PROGRAMA")},
                 {u"a"_s, deEmpenho("ACAO")},
                 {u"r"_s, deEmpenho("FONTE")}})
            .asString()
            .trimmed();
    ASSERT_FALSE(naturezaSemDotacao.isEmpty());
    // A revenue code of another edition only.
    const QString receitaOutraVersao =
        b.value(u"select first 1 r.CODIGO from TBRECEITA r where not exists (select 1 from TBRECEITA s "
                u"where s.CODIGO = r.CODIGO and s.VERSAO = :v) order by r.CODIGO"_s,
                {{u"v"_s, kVersaoReceitaPadrao}})
            .asString()
            .trimmed();
    ASSERT_FALSE(receitaOutraVersao.isEmpty());
    // A bank account of the year and a decree of February.
    const qint64 contaBanco =
        b.value(u"select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null"_s).asInteger();
    const auto decretos = linhasArquivo(pasta_->filePath(u"022021"_s), u"DECRETO"_s, u"022021"_s);
    ASSERT_FALSE(decretos.empty()) << "fevereiro sem decreto";
    ASSERT_FALSE(mesRemanejamento_.isEmpty()) << "o ano não tem remanejamento antes de dezembro";
    const QString mesR = mesRemanejamento_;
    const auto dotacoesRemanejadas = linhasArquivo(pasta_->filePath(mesR), u"LOADESPESA"_s, mesR);
    const auto remanejamentos = linhasArquivo(pasta_->filePath(mesR), u"REMANEJAMENTO"_s, mesR);
    ASSERT_FALSE(dotacoesRemanejadas.empty() || remanejamentos.empty())
        << mesR.toStdString() << " sem remanejamento ou sem as dotações que ele nomeia";
    const auto conciliacao = [&](const QString& conta, const QString& valor) {
        return QStringList{u"000001"_s,     conta, QString(), u"DOC-1"_s,       u"2"_s,          u"PENDENCIA"_s,
                           u"31/12/2021"_s, valor, kDezembro, u"00000000191"_s, u"31/12/2021"_s, u"30/12/2021"_s};
    };
    const QString conta = QString::number(contaBanco).rightJustified(5, u'0');
    // A procurement of the year that December's first commitment's creditor
    // did not win, a creditor of the year that is no participant of the
    // first amendment's procurement, and a resto a pagar of January.
    const QString credorEmpenho = campo(empenho, u"EMPENHO"_s, "FORNECEDOR");
    const auto licitacao = primeiraLinha(
        b,
        u"select NUMERO, TIPOLICI, UND_GESTORA from TBLICITACAO l where not exists (select 1 from TBLICIFORNEC p "
        u"where p.NUMERO = l.NUMERO and p.TIPOLICI = l.TIPOLICI and p.UND_GESTORA = l.UND_GESTORA and "
        u"p.FORNECEDOR = :f) order by NUMERO"_s,
        {{u"f"_s, credorEmpenho}});
    ASSERT_EQ(licitacao.size(), 3u) << "o ano não tem licitação que o credor do empenho não venceu";
    const QStringList aditivo = primeiraDoArquivo(origem, u"ADITIVOLICITACAO"_s, kDezembro);
    ASSERT_FALSE(aditivo.isEmpty()) << "o ano sem aditivo de licitação";
    const QString naoParticipante =
        b.value(u"select first 1 f.CPFCNPJ from TBFORNEC f where not exists (select 1 from TBLICIFORNEC p where "
                u"p.NUMERO = :n and p.TIPOLICI = :t and p.UND_GESTORA = :u and p.FORNECEDOR = f.CPFCNPJ) "
                u"order by f.CPFCNPJ"_s,
                {{u"n"_s, campo(aditivo, u"ADITIVOLICITACAO"_s, "LICITACAO")},
                 {u"t"_s, campo(aditivo, u"ADITIVOLICITACAO"_s, "TIPOLICI")},
                 {u"u"_s, campo(aditivo, u"ADITIVOLICITACAO"_s, "UND_GESTORA")}})
            .asString()
            .trimmed();
    ASSERT_FALSE(naoParticipante.isEmpty());
    const QStringList restoJaneiro = primeiraDoArquivo(pasta_->filePath(kJaneiro), u"RESTOSAPG"_s, kJaneiro);
    ASSERT_FALSE(restoJaneiro.isEmpty()) << "janeiro sem restos a pagar";
    const QStringList dividaDezembro = primeiraDoArquivo(origem, u"DIVIDACONSOLIDADA"_s, kDezembro);
    ASSERT_FALSE(dividaDezembro.isEmpty()) << "o ano sem dívida consolidada";
    const QString semCredor = u"11111111000191"_s;

    struct Caso {
        const char* nome;
        QString tabela;
        std::function<int()> estragar;   // the line it damaged
        std::function<QString()> motivo; // read once the file is damaged
        // A code its field's list does not offer is the save rules' to refuse,
        // before the readers look for the row it names.
        ResultadoImportacao esperado = ResultadoImportacao::LeitorFalhou;
    };
    const auto fixo = [](const QString& motivo) { return [motivo] { return motivo; }; };
    const auto emLinha = [&](const QString& tabela, const std::function<bool(const QStringList&)>& escolher,
                             const char* nome, const QString& valor) {
        return [=] { return mudarLinha(pasta, tabela, kDezembro, escolher, definir(tabela, nome, valor)); };
    };
    const auto textoAusente = [](const QString& nomeado, const char* tabela, const QString& oQue) {
        return u"a linha se refere a %1, que não existe em %2 nem veio nos arquivos (%3)"_s.arg(
            nomeado, QString::fromLatin1(tabela), oQue);
    };
    const auto ausente = [&](const QString& nomeado, const char* tabela, const QString& oQue) {
        return fixo(textoAusente(nomeado, tabela, oQue));
    };
    // The classification of December's first commitment with the nature
    // that makes no appropriation, as the refusal names it.
    const QStringList classificacao = {u"ORGAO"_s, u"FUNCAO"_s, u"SUBFUNCAO"_s, u"PROGRAMA"_s,
                                       u"ACAO"_s,  u"NDESP"_s,  u"FONTE"_s};
    const auto classificacaoSemDotacao = [&](const char* ano) {
        QStringList nomeados;
        for (const QString& n : classificacao)
            nomeados << n + u" = "_s +
                            (n == u"NDESP" ? naturezaSemDotacao
                                           : campo(empenho, u"EMPENHO"_s, n.toLatin1().constData()));
        return (nomeados << QString::fromLatin1(ano) + u" = 2021"_s).join(u", ");
    };
    // A line of another month made December's, on that classification.
    const auto naDotacaoAusente = [&](const QString& tabela, QStringList linha) {
        for (const QString& n : classificacao)
            linha[indiceCampo(tabela, n.toLatin1().constData())] =
                n == u"NDESP" ? naturezaSemDotacao : campo(empenho, u"EMPENHO"_s, n.toLatin1().constData());
        definir(tabela, "DATA", u"15/12/2021"_s)(linha);
        definir(tabela, "MMAA", kDezembro)(linha);
        return acrescentarLinha(pasta, tabela, kDezembro, linha);
    };
    QString liquidoAcima;
    // A budget receipt made an opening row (RD 0), whose counterpart account
    // may be left out (CHAVE 0) but, when given, must exist.
    const auto abertura = [&](const QString& chave) {
        return [=] { return mudarLinha(pasta, u"CAIXA"_s, kDezembro, doTipo("1", "1"), linhaAbertura(chave)); };
    };
    const std::vector<Caso> casos = {
        {"a budget receipt on bank account 99999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("1", "1"), "CODCONTA", u"99999"_s),
         fixo(
             u"campo CODCONTA = \"99999\": \"Conta Banco\": o código 99999 não está cadastrado;"
             u" o campo oferece as contas bancárias ativas do grupo de trabalho (tipo \"1 - Bancária\" do Plano de Contas, com o número da conta e C/A ativa). Escolha um deles (F1)."_s),
         ResultadoImportacao::ArquivosRecusados},
        {"an extra-budget expense whose counter account is 99999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("2", "2"), "CHAVE", u"99999"_s),
         fixo(
             u"campo CHAVE = \"99999\": \"Conta Extra Orç.\": o código 99999 não está cadastrado;"
             u" o campo oferece as contas extraorçamentárias do Plano de Contas (Extraorçamentária de 1 a 3). Escolha um deles (F1)."_s),
         ResultadoImportacao::ArquivosRecusados},
        {"an extra-budget expense whose counter account is 0", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("2", "2"), "CHAVE", u"0"_s),
         ausente(u"CHAVE = 0"_s, "TBPCONTAS", u"a conta de contrapartida do movimento"_s)},
        {"an opening row whose counter account is 99999", u"CAIXA"_s, abertura(u"99999"_s),
         ausente(u"CHAVE = 99999"_s, "TBPCONTAS", u"a conta de contrapartida do movimento"_s)},
        {"a transfer to account 99999", u"CAIXA"_s, emLinha(u"CAIXA"_s, doTipo("3", "3"), "CHAVE", u"99999"_s),
         fixo(
             u"campo CHAVE = \"99999\": \"Conta Receita\": o código 99999 não está cadastrado;"
             u" o campo oferece as contas bancárias ativas do grupo de trabalho (tipo \"1 - Bancária\" do Plano de Contas, com o número da conta e C/A ativa). Escolha um deles (F1)."_s),
         ResultadoImportacao::ArquivosRecusados},
        {"a budget receipt of revenue code 1999999999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("1", "1"), "CODRECEITA", u"1999999999"_s),
         ausente(u"CODRECEITA = 1999999999"_s, "TBRECEITA",
                 u"o código da receita orçamentária do movimento, versão 2 da receita"_s)},
        {"a budget receipt of a code of another revenue edition", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("1", "1"), "CODRECEITA", receitaOutraVersao),
         ausente(u"CODRECEITA = "_s + receitaOutraVersao, "TBRECEITA",
                 u"o código da receita orçamentária do movimento, versão 2 da receita"_s)},
        {"an extra-budget receipt of code 99999999", u"CAIXA"_s,
         emLinha(
             u"CAIXA"_s,
             [](const QStringList& c) {
                 return campo(c, u"CAIXA"_s, "RD") == u"1" && campo(c, u"CAIXA"_s, "OE") == u"2";
             },
             "CODRECEITA", u"99999999"_s),
         ausente(u"CODRECEITA = 99999999"_s, "TBRECDESP_EXTRA", u"o código extraorçamentário do movimento"_s)},
        {"a cash row of fonte 999", u"CAIXA"_s, emLinha(u"CAIXA"_s, qualquer, "TPPAGO", u"999"_s),
         fixo(u"campo TPPAGO = \"999\": Campo(s) de preenchimento obrigatório vazio. Por favor preencher para "
              u"continuar. Campo: Fonte Recurso"_s),
         ResultadoImportacao::ArquivosRecusados},
        {"a commitment of organ 99999", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "ORGAO", u"99999"_s),
         ausente(u"ORGAO = 99999"_s, "TBORGAO", u"o órgão do empenho"_s)},
        {"a commitment of nature 3390999900", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "NDESP", u"3390999900"_s),
         ausente(u"NDESP = 3390999900"_s, "TBNDESP", u"a natureza da despesa do empenho"_s)},
        {"a commitment of fonte 999", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "FONTE", u"999"_s),
         ausente(u"FONTE = 999"_s, "TBFONTE", u"a fonte do empenho"_s)},
        {"a commitment on an appropriation the year lacks", u"EMPENHO"_s,
         emLinha(u"EMPENHO"_s, qualquer, "NDESP", naturezaSemDotacao),
         ausente(classificacaoSemDotacao("ANOLOA"), "TBLOADESPESAS", u"a dotação do empenho"_s)},
        {"a payment whose net is 0,01 above its gross", u"CAIXA"_s,
         [&] {
             return mudarLinha(pasta, u"CAIXA"_s, kDezembro, pagamentoSemRetencao, [&](QStringList& c) {
                 const Currency bruto = lerValorIntercambio(campo(c, u"CAIXA"_s, "VL_EMP"));
                 const Currency liquido = bruto + Currency::fromCents(1);
                 c[indiceCampo(u"CAIXA"_s, "VALOR")] = valorArquivo(liquido);
                 liquidoAcima = u"campo VALOR: líquido %1 acima do bruto %2 (campo VL_EMP), e nenhuma janela grava "
                                u"pagamento com o líquido acima do bruto"_s.arg(liquido.format(), bruto.format());
             });
         },
         [&] { return liquidoAcima; }},
        {"a reconciliation item on account 99999", u"CONCILIACAO"_s,
         [&] { return acrescentarLinha(pasta, u"CONCILIACAO"_s, kDezembro, conciliacao(u"99999"_s, u"10,00"_s)); },
         fixo(
             u"campo PCONTAS = \"99999\": \"Conta\": o código 99999 não está cadastrado;"
             u" o campo oferece as contas bancárias ativas do grupo de trabalho (tipo \"1 - Bancária\" do Plano de Contas, com o número da conta e C/A ativa). Escolha um deles (F1)."_s),
         ResultadoImportacao::ArquivosRecusados},
        {"a reconciliation item of -0,01", u"CONCILIACAO"_s,
         [&] { return acrescentarLinha(pasta, u"CONCILIACAO"_s, kDezembro, conciliacao(conta, u"-0,01"_s)); },
         fixo(u"campo VALOR: valor -0,01 negativo, e nenhuma janela grava valor negativo de item de conciliação"_s)},
        {"a decree on an appropriation the year lacks", u"DECRETO"_s,
         [&] { return naDotacaoAusente(u"DECRETO"_s, decretos.front()); },
         ausente(classificacaoSemDotacao("ANO"), "TBLOADESPESAS", u"a dotação do decreto"_s)},
        {"a reallocation on an appropriation the year lacks", u"REMANEJAMENTO"_s,
         [&] { return naDotacaoAusente(u"REMANEJAMENTO"_s, remanejamentos.front()); },
         ausente(classificacaoSemDotacao("ANO"), "TBLOADESPESAS", u"a dotação do remanejamento"_s)},
        {"an appropriation of organ 99999", u"LOADESPESA"_s,
         [&] {
             QStringList d = dotacoesRemanejadas.front();
             definir(u"LOADESPESA"_s, "ORGAO", u"99999"_s)(d);
             return acrescentarLinha(pasta, u"LOADESPESA"_s, kDezembro, d);
         },
         ausente(u"ORGAO = 99999"_s, "TBORGAO", u"o órgão da dotação"_s)},
        {"a bank account's fonte 999", u"FONTE_CONTA"_s,
         [&] {
             return acrescentarLinha(pasta, u"FONTE_CONTA"_s, kDezembro, {conta, u"999"_s, u"S"_s});
         },
         ausente(u"TPPAGO = 999"_s, "TBFONTE", u"a fonte da conta"_s)},
        {"a bank account's revenue code 1999999999", u"RECEITA_CONTA"_s,
         [&] {
             return acrescentarLinha(pasta, u"RECEITA_CONTA"_s, kDezembro,
                                     {conta, u"1999999999"_s, u"2021"_s, kUnidade});
         },
         ausente(u"RECEITA = 1999999999"_s, "TBRECEITA", u"o código de receita da conta, versão 2 da receita"_s)},
        // What the commitment window picks from the registries.
        {"a commitment to creditor 11111111000191", u"EMPENHO"_s,
         emLinha(u"EMPENHO"_s, qualquer, "FORNECEDOR", semCredor),
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor do empenho"_s)},
        // A service type the year lacks is refused by the commitment's save
        // rules, in the window's words, before any reader reads the file.
        {"a commitment of procurement 999999999", u"EMPENHO"_s,
         [&] {
             return mudarLinha(pasta, u"EMPENHO"_s, kDezembro, qualquer, [](QStringList& c) {
                 definir(u"EMPENHO"_s, "NUMEROLICI", u"999999999"_s)(c);
                 definir(u"EMPENHO"_s, "TPLICI", u"01"_s)(c);
                 definir(u"EMPENHO"_s, "UND_GESTORA_LICI", kUnidade)(c);
             });
         },
         ausente(u"NUMEROLICI = 999999999, TPLICI = 01, UND_GESTORA_LICI = "_s + kUnidade, "TBLICITACAO",
                 u"a licitação do empenho"_s)},
        {"a commitment on a procurement its creditor did not win", u"EMPENHO"_s,
         [&] {
             return mudarLinha(pasta, u"EMPENHO"_s, kDezembro, qualquer, [&](QStringList& c) {
                 definir(u"EMPENHO"_s, "NUMEROLICI", licitacao[0].asString().trimmed())(c);
                 definir(u"EMPENHO"_s, "TPLICI", licitacao[1].asString().trimmed())(c);
                 definir(u"EMPENHO"_s, "UND_GESTORA_LICI", licitacao[2].asString().trimmed())(c);
             });
         },
         [&] {
             return textoAusente(u"NUMEROLICI = %1, TPLICI = %2, UND_GESTORA_LICI = %3, FORNECEDOR = %4"_s.arg(
                                     licitacao[0].asString().trimmed(), licitacao[1].asString().trimmed(),
                                     licitacao[2].asString().trimmed(), credorEmpenho),
                                 "TBLICIFORNEC", u"o credor do empenho entre os participantes da licitação"_s);
         }},
        {"a commitment of work 99999999", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "NUMEROOBRA", u"99999999"_s),
         ausente(u"NUMEROOBRA = 99999999"_s, "TBOBRA", u"a obra do empenho"_s)},
        {"a commitment of asset 99999", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "NUMEROBENS", u"99999"_s),
         ausente(u"NUMEROBENS = 99999"_s, "TBBENS", u"o bem do empenho"_s)},
        {"a commitment of agreement 999999", u"EMPENHO"_s, emLinha(u"EMPENHO"_s, qualquer, "CONVENIO", u"999999"_s),
         ausente(u"CONVENIO = 999999"_s, "TBCONVENIO", u"o convênio do empenho"_s)},
        {"a commitment of consolidated debt 9999", u"EMPENHO"_s,
         emLinha(u"EMPENHO"_s, qualquer, "DIVIDACONSOLIDADA", u"9999"_s),
         ausente(u"DIVIDACONSOLIDADA = 9999"_s, "TBDIVIDACONSOLIDADA", u"a dívida consolidada do empenho"_s)},
        // A cash row's creditor, and its revenue code whatever its kind.
        {"a cash row of creditor 11111111000191", u"CAIXA"_s, emLinha(u"CAIXA"_s, qualquer, "FORNECEDOR", semCredor),
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor ou contribuinte do movimento"_s)},
        {"an opening row of revenue code 9999999999", u"CAIXA"_s,
         [&] {
             return mudarLinha(pasta, u"CAIXA"_s, kDezembro, doTipo("1", "1"), [](QStringList& c) {
                 linhaAbertura(u"0"_s)(c);
                 definir(u"CAIXA"_s, "CODRECEITA", u"9999999999"_s)(c);
             });
         },
         ausente(u"CODRECEITA = 9999999999"_s, "TBRECEITA",
                 u"o código de receita do movimento, versão 2 da receita"_s)},
        {"a transfer of revenue code 9999999999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("3", "3"), "CODRECEITA", u"9999999999"_s),
         ausente(u"CODRECEITA = 9999999999"_s, "TBRECEITA",
                 u"o código de receita do movimento, versão 2 da receita"_s)},
        {"a payment of revenue code 9999999999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, pagamentoSemRetencao, "CODRECEITA", u"9999999999"_s),
         ausente(u"CODRECEITA = 9999999999"_s, "TBRECEITA",
                 u"o código da receita orçamentária do movimento, versão 2 da receita"_s)},
        {"an extra-budget expense of code 99999999", u"CAIXA"_s,
         emLinha(u"CAIXA"_s, doTipo("2", "2"), "CODRECEITA", u"99999999"_s),
         ausente(u"CODRECEITA = 99999999"_s, "TBRECDESP_EXTRA", u"o código extraorçamentário do movimento"_s)},
        // A resto a pagar of January made December's, on fonte 987 and of a
        // creditor the year lacks.
        {"a resto a pagar of fonte 987", u"RESTOSAPG"_s,
         [&] {
             QStringList r = restoJaneiro;
             definir(u"RESTOSAPG"_s, "MMAA", kDezembro)(r);
             definir(u"RESTOSAPG"_s, "FONTE", u"987"_s)(r);
             return acrescentarLinha(pasta, u"RESTOSAPG"_s, kDezembro, r);
         },
         ausente(u"FONTE = 987"_s, "TBFONTE", u"a fonte dos restos a pagar"_s)},
        {"a resto a pagar of creditor 11111111000191", u"RESTOSAPG"_s,
         [&] {
             QStringList r = restoJaneiro;
             definir(u"RESTOSAPG"_s, "MMAA", kDezembro)(r);
             definir(u"RESTOSAPG"_s, "FORNECEDOR", semCredor)(r);
             return acrescentarLinha(pasta, u"RESTOSAPG"_s, kDezembro, r);
         },
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor dos restos a pagar"_s)},
        // The amendments, the participants and the debts.
        {"an amendment of procurement 999999999", u"ADITIVOLICITACAO"_s,
         emLinha(u"ADITIVOLICITACAO"_s, qualquer, "LICITACAO", u"999999999"_s),
         [&] {
             return textoAusente(u"LICITACAO = 999999999, TIPOLICI = %1, UND_GESTORA = %2"_s.arg(
                                     campo(aditivo, u"ADITIVOLICITACAO"_s, "TIPOLICI"),
                                     campo(aditivo, u"ADITIVOLICITACAO"_s, "UND_GESTORA")),
                                 "TBLICITACAO", u"a licitação do aditivo"_s);
         }},
        {"an amendment of creditor 11111111000191", u"ADITIVOLICITACAO"_s,
         emLinha(u"ADITIVOLICITACAO"_s, qualquer, "FORNECEDOR", semCredor),
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor do aditivo"_s)},
        {"an amendment of a creditor that is no participant", u"ADITIVOLICITACAO"_s,
         emLinha(u"ADITIVOLICITACAO"_s, qualquer, "FORNECEDOR", naoParticipante),
         [&] {
             return textoAusente(u"LICITACAO = %1, TIPOLICI = %2, UND_GESTORA = %3, FORNECEDOR = %4"_s.arg(
                                     campo(aditivo, u"ADITIVOLICITACAO"_s, "LICITACAO"),
                                     campo(aditivo, u"ADITIVOLICITACAO"_s, "TIPOLICI"),
                                     campo(aditivo, u"ADITIVOLICITACAO"_s, "UND_GESTORA"), naoParticipante),
                                 "TBLICIFORNEC", u"o participante da licitação que o aditivo altera"_s);
         }},
        {"a participant of creditor 11111111000191", u"FORNECLICITACAO"_s,
         [&] {
             return acrescentarLinha(pasta, u"FORNECLICITACAO"_s, kDezembro,
                                     {licitacao[0].asString().trimmed(), licitacao[1].asString().trimmed(), semCredor,
                                      u"100,00"_s, licitacao[2].asString().trimmed(), u"01/12/2021"_s, u"0,00"_s});
         },
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor do participante"_s)},
        {"a new debt of creditor 11111111000191", u"DIVIDACONSOLIDADA"_s,
         [&] {
             QStringList d = dividaDezembro;
             definir(u"DIVIDACONSOLIDADA"_s, "ID_DIVIDA", u"9999"_s)(d);
             definir(u"DIVIDACONSOLIDADA"_s, "NUMERO", u"999/2021"_s)(d);
             definir(u"DIVIDACONSOLIDADA"_s, "FORNECEDOR", semCredor)(d);
             return acrescentarLinha(pasta, u"DIVIDACONSOLIDADA"_s, kDezembro, d);
         },
         ausente(u"FORNECEDOR = "_s + semCredor, "TBFORNEC", u"o credor da dívida"_s)},
    };
    for (const Caso& c : casos)
        for (const bool comRegistro : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (comRegistro ? " (com o registro)" : " (sem o registro)"));
            copiarMes(origem, pasta, kDezembro, false);
            const int linha = c.estragar();
            ASSERT_GT(linha, 0) << "nenhuma linha para estragar";
            const QString motivo = c.motivo();
            if (comRegistro)
                test::gravarConferenciaTeste(pasta, kUnidade, kDezembro);
            const Resultado r = importar(b, kDezembro, pasta);
            EXPECT_EQ(r.resultado, c.esperado) << r.log.join(u'\n').toStdString();
            const QString esperada =
                u"Arquivo %1, linha %2: %3"_s.arg(nomeArquivo(c.tabela, kDezembro)).arg(linha).arg(motivo);
            EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
            EXPECT_EQ(r.log.mid(r.log.size() - 2),
                      (QStringList{kErroArquivoImportacao.arg(nomeArquivo(c.tabela, kDezembro)), QString()}));
            EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
        }

    // The untouched set, without the record and with it, imports; the
    // year's journal is then rebuilt.
    copiarMes(origem, pasta, kDezembro, false);
    auto r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    r = importar(b, kDezembro, origem);
    EXPECT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const ResultadoGeracao diario = gerarLancamentosContabeis(b, ModoGeracao::AteCompetencia, Competencia(12, 2021));
    EXPECT_FALSE(diario.falhou) << diario.texto.toStdString();
    EXPECT_GT(diario.linhas, 0);
}

// The other side of each amount rule and of the counterpart's, each on a
// copy of the year: a commitment and its liquidation of 0,01, a payment
// whose net is its gross (with no withholding, as the payment window's grid
// closes it), an extra-budget expense paying over what was withheld from a
// commitment's payment (it names the commitment and has no gross), an
// opening row without a counterpart account and
// a reconciliation item of 0,00 (a statement balance) are stored as the file
// gives them.
TEST_F(ReferenciasImportacao, AmountsJustInsideTheRulesAreStored)
{
    const QString origem = pasta_->filePath(kDezembro);
    db::Database a;
    abrirAno(a, u"ano-limites.fdb"_s);
    // An unpaid December commitment with a single liquidation and no annulment.
    const auto empenho =
        primeiraLinha(a, u"select e.NEMP from TBEMPENHO e where e.MMAA = '122021' and "
                         u"(select count(*) from TBLIQUIDACAO q where q.EMPENHO = e.NEMP) = 1 and "
                         u"not exists (select 1 from TBESTORNOEMP x where x.EMPENHO = e.NEMP) and "
                         u"not exists (select 1 from TBCAIXA c where c.NEMP = e.NEMP) order by e.NEMP"_s);
    ASSERT_FALSE(empenho.empty()) << "dezembro sem empenho liquidado uma vez e não pago";
    const qint64 nemp = empenho[0].asInteger();
    const qint64 conta =
        a.value(u"select min(CODIGO) from TBPCONTAS where TIPOCONTA = '1' and CONTA is not null"_s).asInteger();
    a.disconnect();
    const auto doEmpenho = [nemp](const QString& tabela, const char* nome) {
        return [=](const QStringList& c) { return campo(c, tabela, nome).toLongLong() == nemp; };
    };
    // A payment of a commitment with withholdings: its net below its gross.
    const auto comRetencao = [](const QStringList& c) {
        return campo(c, u"CAIXA"_s, "RD") == u"2" && campo(c, u"CAIXA"_s, "OE") == u"1" &&
               !campo(c, u"CAIXA"_s, "NEMP").isEmpty() &&
               lerValorIntercambio(campo(c, u"CAIXA"_s, "VALOR")) < lerValorIntercambio(campo(c, u"CAIXA"_s, "VL_EMP"));
    };

    // December's first such payment, as its file writes it.
    const auto pagamentosDezembro = linhasArquivo(origem, u"CAIXA"_s, kDezembro);
    const auto pagamentoRetido = std::find_if(pagamentosDezembro.begin(), pagamentosDezembro.end(), comRetencao);
    ASSERT_NE(pagamentoRetido, pagamentosDezembro.end()) << "dezembro sem pagamento com retenção";
    const QStringList retido = *pagamentoRetido;
    // An extra-budget withholding of December and an extra-budget expense of
    // the month on the same account, which the case makes the payment over
    // of that withholding, as the expense window writes one from its guide.
    const auto retencaoExtra =
        std::find_if(pagamentosDezembro.begin(), pagamentosDezembro.end(), [](const QStringList& c) {
            return campo(c, u"CAIXA"_s, "RD") == u"1" && campo(c, u"CAIXA"_s, "OE") == u"2" &&
                   campo(c, u"CAIXA"_s, "RETENCAO") == u"S" && campo(c, u"CAIXA"_s, "TPLANCAMENTO") == u"1" &&
                   !campo(c, u"CAIXA"_s, "NEMP").isEmpty();
        });
    ASSERT_NE(retencaoExtra, pagamentosDezembro.end()) << "dezembro sem retenção extraorçamentária";
    const QStringList guia = *retencaoExtra;
    const auto recolhimento = [&guia](const QStringList& c) {
        return campo(c, u"CAIXA"_s, "RD") == u"2" && campo(c, u"CAIXA"_s, "OE") == u"2" &&
               campo(c, u"CAIXA"_s, "NEMP").isEmpty() && campo(c, u"CAIXA"_s, "NEMP_RP").isEmpty() &&
               campo(c, u"CAIXA"_s, "TPLANCAMENTO") == u"1" &&
               campo(c, u"CAIXA"_s, "CHAVE") == campo(guia, u"CAIXA"_s, "CHAVE");
    };
    ASSERT_TRUE(std::any_of(pagamentosDezembro.begin(), pagamentosDezembro.end(), recolhimento))
        << "dezembro sem despesa extraorçamentária na conta da retenção";

    // A budget receipt of no commitment.
    const auto receitaSemEmpenho = [](const QStringList& c) {
        return campo(c, u"CAIXA"_s, "RD") == u"1" && campo(c, u"CAIXA"_s, "OE") == u"1" &&
               campo(c, u"CAIXA"_s, "NEMP").isEmpty() && campo(c, u"CAIXA"_s, "TPLANCAMENTO") == u"1";
    };

    struct Caso {
        const char* nome;
        std::function<void(const QString&)> mudar;
        QString conferir; // the rows it must leave: a count of 1
    };
    const std::vector<Caso> casos = {
        {"a commitment and its liquidation of 0,01",
         [&](const QString& pasta) {
             ASSERT_GT(mudarLinha(pasta, u"EMPENHO"_s, kDezembro, doEmpenho(u"EMPENHO"_s, "NEMP"),
                                  definir(u"EMPENHO"_s, "VALOR", u"0,01"_s)),
                       0);
             ASSERT_GT(mudarLinha(pasta, u"LIQUIDACAO"_s, kDezembro, doEmpenho(u"LIQUIDACAO"_s, "EMPENHO"),
                                  definir(u"LIQUIDACAO"_s, "VALOR", u"0,01"_s)),
                       0);
         },
         u"select count(*) from TBEMPENHO e join TBLIQUIDACAO q on q.EMPENHO = e.NEMP "
         u"where e.NEMP = %1 and e.VALOR = 0.01 and q.VALOR = 0.01"_s.arg(nemp)},
        {"a payment with withholdings whose net is raised to its gross, its withholdings gone",
         [&](const QString& pasta) {
             ASSERT_GT(mudarLinha(pasta, u"CAIXA"_s, kDezembro, comRetencao,
                                  [](QStringList& c) {
                                      c[indiceCampo(u"CAIXA"_s, "VALOR")] = campo(c, u"CAIXA"_s, "VL_EMP");
                                  }),
                       0);
             auto linhas = linhasArquivo(pasta, u"CAIXA"_s, kDezembro);
             std::erase_if(linhas, [&](const QStringList& c) {
                 return campo(c, u"CAIXA"_s, "CODIGO") == campo(retido, u"CAIXA"_s, "CODIGO") &&
                        campo(c, u"CAIXA"_s, "RD") == u"1";
             });
             gravarLinhas(pasta, u"CAIXA"_s, kDezembro, linhas);
         },
         u"select count(*) from TBCAIXA where MMAA = '122021' and RD = 2 and OE = 1 and TPLANCAMENTO = 1 and NEMP = "
         u"%1 and VALOR = VL_EMP and VL_EMP = %2 and DATAMOV = '%3'"_s.arg(
             campo(retido, u"CAIXA"_s, "NEMP"),
             lerValorIntercambio(campo(retido, u"CAIXA"_s, "VL_EMP")).toPlainString(),
             QDate::fromString(campo(retido, u"CAIXA"_s, "DATAMOV"), u"dd/MM/yyyy"_s).toString(u"yyyy-MM-dd"_s))},
        {"an extra-budget expense paying over a commitment's withholding (its gross 0,00)",
         [&](const QString& pasta) {
             ASSERT_GT(mudarLinha(pasta, u"CAIXA"_s, kDezembro, recolhimento,
                                  [&](QStringList& c) {
                                      for (const char* n : {"NEMP", "PARCELA", "VALOR"})
                                          definir(u"CAIXA"_s, n, campo(guia, u"CAIXA"_s, n))(c);
                                      definir(u"CAIXA"_s, "VL_EMP", u"0,00"_s)(c);
                                  }),
                       0);
         },
         u"select count(*) from TBCAIXA where MMAA = '122021' and RD = 2 and OE = 2 and NEMP = %1 and VALOR = %2 and "
         u"VL_EMP = 0"_s.arg(campo(guia, u"CAIXA"_s, "NEMP"),
                             lerValorIntercambio(campo(guia, u"CAIXA"_s, "VALOR")).toPlainString())},
        {"an opening row without a counterpart account (CHAVE 0)",
         [&](const QString& pasta) {
             ASSERT_GT(mudarLinha(pasta, u"CAIXA"_s, kDezembro, receitaSemEmpenho, linhaAbertura(u"0"_s)), 0);
         },
         u"select count(*) from TBCAIXA where MMAA = '122021' and RD = 0 and OE = 0 and CHAVE = 0"_s},
        {"a reconciliation item of 0,00",
         [&](const QString& pasta) {
             acrescentarLinha(pasta, u"CONCILIACAO"_s, kDezembro,
                              {u"000001"_s, QString::number(conta).rightJustified(5, u'0'), QString(), QString(),
                               u"1"_s, u"SALDO DO EXTRATO"_s, u"31/12/2021"_s, u"0,00"_s, kDezembro, u"00000000191"_s,
                               u"31/12/2021"_s, u"31/12/2021"_s});
         },
         u"select count(*) from TBCONCILIACAO where MMAA = '122021' and PCONTAS = %1 and VALOR = 0 and "
         u"DESCRICAO = 'SALDO DO EXTRATO'"_s.arg(conta)},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        db::Database b;
        abrirAno(b, u"ano-limite-%1.fdb"_s.arg(++n));
        const QString pasta = pasta_->filePath(u"dezembro-limite"_s);
        copiarMes(origem, pasta, kDezembro, false);
        c.mudar(pasta);
        const Resultado r = importar(b, kDezembro, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
        EXPECT_EQ(b.value(c.conferir).asInteger(), 1);
    }
}

// A special credit ("E") decree line of 100,00 under the budget law that
// opens an appropriation for an organ of the unit: the classification of one
// of the unit's appropriations with a nature of equipment it has none of.
std::optional<LinhaDecreto> decretoEspecial(db::Database& a, const QString& numero, const QDate& data)
{
    const auto base = primeiraLinha(
        a, u"select l.ORGAO, l.FUNCAO, l.SUBFUNCAO, l.PROGRAMA, l.ACAO, l.FONTE, (select first 1 n.CODIGO from "
           u"TBNDESP n where n.CODIGO starting with '449052' and not exists (select 1 from TBLOADESPESAS o where "
           u"o.ORGAO = l.ORGAO and o.FUNCAO = l.FUNCAO and o.SUBFUNCAO = l.SUBFUNCAO and o.PROGRAMA = l.PROGRAMA "
           u"and o.ACAO = l.ACAO and o.NDESP = n.CODIGO and o.FONTE = l.FONTE and o.ANOLOA = '2021') order by "
           u"n.CODIGO) from TBLOADESPESAS l join TBORGAO g on g.CODIGO = l.ORGAO where l.ANOLOA = '2021' and "
           u"g.UND_GESTORA = '201001' order by l.SEQUENCIA"_s);
    const QString lei = a.value(u"select first 1 NUMERO from TBLEIS where TIPO = 0"_s).asString().trimmed();
    if (base.empty() || base[6].isNull() || lei.isEmpty()) {
        ADD_FAILURE() << "o ano gerado não tem dotação da unidade com natureza 449052 livre, ou lei orçamentária";
        return std::nullopt;
    }
    LinhaDecreto l;
    l.NUMERO = numero;
    l.ANO = u"2021"_s;
    l.DATA = data;
    l.ORGAO = base[0].asString().trimmed();
    l.FUNCAO = base[1].asString().trimmed();
    l.SUBFUNCAO = base[2].asString().trimmed();
    l.PROGRAMA = base[3].asString().trimmed();
    l.ACAO = base[4].asString().trimmed();
    l.NDESP = base[6].asString().trimmed();
    l.FONTE = base[5].asString().trimmed();
    l.TIPO = QLatin1Char('E');
    l.VALOR = Currency::fromUnits(100);
    l.VALOR_AD = l.VALOR;
    l.LEI = lei;
    return l;
}

// The decree window's save of a line, in the competência of its date.
bool gravarDecreto(db::Database& a, LinhaDecreto& l)
{
    ContextoDecreto c{l.DATA.toString(u"MMyyyy"_s), kUnidade, u"00000000191"_s, 1};
    c.hoje = l.DATA;
    c.versaoFonte = u"2"_s;
    test::ScriptedInteraction ui;
    ui.yes().yes().yes();
    const bool gravado = gravarLinhaDecreto(a, c, l, ModoDecreto::Incluir);
    EXPECT_TRUE(gravado) << ui.messages().join(u'\n').toStdString();
    return gravado;
}

// A count the query gives.
qint64 contar(db::Database& b, const QString& sql, const db::Params& p = {})
{
    return b.value(sql, p).asInteger();
}

// December's set without the record of its export, one row per case made
// into one that a window would not have saved: a commitment a cent above the
// balance its appropriation had on its date (the balance the generator wrote
// beside it, VL_SDFICHA, as the window does), an RD/OE pair no window
// writes, RD and OE swapped on a payment and on a withholding, a payment
// without its commitment or marked as a withholding, a receipt naming a
// commitment without being its withholding, VALOR and VL_EMP swapped on a
// payment and on a withholding, a payment dated before what it pays was
// liquidated, a payment whose withholdings no longer close its gross. Each
// is refused, naming what it breaks, and no table changes. On the other
// side of the balance's bound, the commitment's VALOR and VL_SDFICHA swapped
// (it takes its appropriation's whole balance, as the window lets it) is no
// rule's to see: the set imports under the warning of a set without record.
TEST_F(ReferenciasImportacao, RowsNoWindowWouldSaveAreRefusedWithoutTheRecord)
{
    db::Database b;
    abrirAno(b, u"ano-regras.fdb"_s);
    const auto antes = test::resumoTabelasBanco(b);
    const QString origem = pasta_->filePath(kDezembro);
    const QString pasta = pasta_->filePath(u"dezembro-regras"_s);
    const auto caixa = linhasArquivo(origem, u"CAIXA"_s, kDezembro);
    const auto c = [](const QStringList& l, const char* nome) { return campo(l, u"CAIXA"_s, nome); };
    const auto valor = [](const QString& texto) { return lerValorIntercambio(texto); };
    const auto pagamento = [&](const QStringList& l) {
        return c(l, "RD") == u"2" && c(l, "OE") == u"1" && c(l, "TPLANCAMENTO") == u"1" && !c(l, "NEMP").isEmpty();
    };
    const auto retencao = [&](const QStringList& l) {
        return c(l, "RD") == u"1" && c(l, "RETENCAO") == u"S" && c(l, "TPLANCAMENTO") == u"1" &&
               !c(l, "NEMP").isEmpty();
    };
    // A payment with withholdings, and what they withhold.
    const auto comRetencao = std::find_if(caixa.begin(), caixa.end(), [&](const QStringList& l) {
        return pagamento(l) && valor(c(l, "VALOR")) < valor(c(l, "VL_EMP"));
    });
    ASSERT_NE(comRetencao, caixa.end()) << "dezembro sem pagamento com retenção";
    const QStringList& pagamentoRetido = *comRetencao;
    Currency retido;
    for (const QStringList& l : caixa)
        if (retencao(l) && c(l, "CODIGO") == c(pagamentoRetido, "CODIGO") && c(l, "NEMP") == c(pagamentoRetido, "NEMP"))
            retido += valor(c(l, "VALOR"));
    ASSERT_GT(retido, Currency());
    const auto dessePagamento = [&](const QStringList& l) {
        return pagamento(l) && c(l, "CODIGO") == c(pagamentoRetido, "CODIGO");
    };
    const auto dessaRetencao = [&](const QStringList& l) {
        return retencao(l) && c(l, "CODIGO") == c(pagamentoRetido, "CODIGO");
    };
    const auto linhaRetencao = std::find_if(caixa.begin(), caixa.end(), dessaRetencao);
    ASSERT_NE(linhaRetencao, caixa.end()) << "o pagamento com retenção sem a linha da retenção";
    const QStringList retencaoLinha = *linhaRetencao;
    // A payment dated after the 1st of December of a commitment with nothing
    // reversed in the year whose liquidations up to the 1st do not cover
    // what would then be paid: its amounts, and those liquidated and paid by
    // then (read here from the movement tables).
    const auto antecipado = primeiraLinha(
        b,
        u"select p.CODIGO, p.NEMP, p.VL_EMP, "
        u"(select coalesce(sum(q.VALOR), 0) from TBLIQUIDACAO q where q.EMPENHO = p.NEMP and q.DATA <= :d), "
        u"(select coalesce(sum(g.VL_EMP), 0) from TBCAIXA g where g.NEMP = p.NEMP and g.RD = 2 and g.OE = 1 and "
        u"g.DATAMOV <= :d) "
        u"from TBCAIXA p where p.MMAA = '122021' and p.RD = 2 and p.OE = 1 and p.TPLANCAMENTO = 1 and "
        u"p.DATAMOV > :d and not exists (select 1 from TBCAIXA x where x.NEMP = p.NEMP and x.TPLANCAMENTO = 2) and "
        u"not exists (select 1 from TBESTORNOLIQ x where x.EMPENHO = p.NEMP) and "
        u"(select coalesce(sum(q.VALOR), 0) from TBLIQUIDACAO q where q.EMPENHO = p.NEMP and q.DATA <= :d) < "
        u"p.VL_EMP + (select coalesce(sum(g.VL_EMP), 0) from TBCAIXA g where g.NEMP = p.NEMP and g.RD = 2 and "
        u"g.OE = 1 and g.DATAMOV <= :d) order by p.DATAMOV, p.CODIGO"_s,
        {{u"d"_s, QDate(2021, 12, 1)}});
    ASSERT_FALSE(antecipado.empty()) << "dezembro sem pagamento que o dia 1º não cobre";
    // December's commitment of the highest number on its appropriation in
    // the month, and its line.
    const auto empenhos = linhasArquivo(origem, u"EMPENHO"_s, kDezembro);
    const qint64 ultimo =
        b.value(u"select first 1 e.NEMP from TBEMPENHO e where e.MMAA = '122021' and not exists (select 1 from "
                u"TBEMPENHO o where o.MMAA = e.MMAA and o.NEMP > e.NEMP and o.ORGAO = e.ORGAO and o.FUNCAO = e.FUNCAO "
                u"and o.SUBFUNCAO = e.SUBFUNCAO and o.PROGRAMA = e.PROGRAMA and o.ACAO = e.ACAO and o.NDESP = e.NDESP "
                u"and o.FONTE = e.FONTE) order by e.NEMP"_s)
            .asInteger();
    const auto doUltimo = [&](const QStringList& l) { return campo(l, u"EMPENHO"_s, "NEMP").toLongLong() == ultimo; };
    const auto linhaUltimo = std::find_if(empenhos.begin(), empenhos.end(), doUltimo);
    ASSERT_NE(linhaUltimo, empenhos.end());
    const auto e = [&](const char* nome) { return campo(*linhaUltimo, u"EMPENHO"_s, nome); };
    const Currency saldoFicha = valor(e("VL_SDFICHA"));
    ASSERT_GT(saldoFicha, valor(e("VALOR")));

    const auto naLinha = [](const QString& tabela, int linha, const QString& motivo) {
        return u"Arquivo %1, linha %2: %3"_s.arg(nomeArquivo(tabela, kDezembro)).arg(linha).arg(motivo);
    };
    const auto trocar = [](const char* a, const char* b) {
        return [=](QStringList& l) {
            const qsizetype i = indiceCampo(u"CAIXA"_s, a), j = indiceCampo(u"CAIXA"_s, b);
            std::swap(l[i], l[j]);
        };
    };
    const auto emCaixa = [&](const std::function<bool(const QStringList&)>& escolher,
                             const std::function<void(QStringList&)>& mudar) {
        return mudarLinha(pasta, u"CAIXA"_s, kDezembro, escolher, mudar);
    };
    const auto formato = [](const QString& texto) { return lerValorIntercambio(texto).format(); };
    struct Caso {
        const char* nome;
        std::function<QString()> estragar; // the line the log must show
        ResultadoImportacao esperado;
    };
    const std::vector<Caso> casos = {
        {"a commitment 0,01 above its appropriation's balance on its date",
         [&] {
             const Currency acima = saldoFicha + Currency::fromCents(1);
             // The row says the balance was enough: only the appropriation's own movements tell it was not.
             const int linha = mudarLinha(pasta, u"EMPENHO"_s, kDezembro, doUltimo, [&](QStringList& l) {
                 definir(u"EMPENHO"_s, "VALOR", valorArquivo(acima))(l);
                 definir(u"EMPENHO"_s, "VL_SDFICHA", valorArquivo(acima))(l);
             });
             EXPECT_GT(linha, 0);
             return naLinha(
                 u"EMPENHO"_s, linha,
                 u"o empenho %1, de %2, de %3, passa do saldo de %4 que a sua dotação (ORGAO = %5, FUNCAO = %6, "
                 u"SUBFUNCAO = %7, PROGRAMA = %8, ACAO = %9, NDESP = %10, FONTE = %11) tinha na data dele, e a "
                 u"janela de empenho não grava empenho acima do saldo da dotação"_s.arg(ultimo)
                     .arg(e("DATA"), acima.format(), saldoFicha.format(), e("ORGAO"), e("FUNCAO"), e("SUBFUNCAO"),
                          e("PROGRAMA"), e("ACAO"))
                     .arg(e("NDESP"), e("FONTE")));
         },
         ResultadoImportacao::SaldosRecusados},
        {"a cash row of RD 3 and OE 1",
         [&] {
             const int linha =
                 emCaixa([&](const QStringList& l) { return c(l, "RD") == u"3"; }, definir(u"CAIXA"_s, "OE", u"1"_s));
             return naLinha(u"CAIXA"_s, linha,
                            u"campos RD = 3 e OE = 1: nenhuma janela grava esse tipo de movimento (as janelas gravam "
                            u"RD/OE 0/0, 1/1, 1/2, 2/1, 2/2, 3/3, 4/4, 4/5, 4/6)"_s);
         },
         ResultadoImportacao::LeitorFalhou},
        {"RD and OE swapped on a payment",
         [&] {
             return naLinha(u"CAIXA"_s, emCaixa(pagamento, trocar("RD", "OE")),
                            u"campo DC = \"-\" num movimento de receita extraorçamentária (RD 1, OE 2), que as "
                            u"janelas gravam com DC \"+\""_s);
         },
         ResultadoImportacao::LeitorFalhou},
        {"RD and OE swapped on an extra-budget withholding",
         [&] {
             const auto extra = [&](const QStringList& l) { return retencao(l) && c(l, "OE") == u"2"; };
             return naLinha(u"CAIXA"_s, emCaixa(extra, trocar("RD", "OE")),
                            u"campo DC = \"+\" num movimento de pagamento de empenho (RD 2, OE 1), que as janelas "
                            u"gravam com DC \"-\""_s);
         },
         ResultadoImportacao::LeitorFalhou},
        {"a payment without its commitment",
         [&] {
             return naLinha(u"CAIXA"_s, emCaixa(pagamento, definir(u"CAIXA"_s, "NEMP", QString())),
                            u"campo NEMP vazio num movimento de pagamento de empenho (RD 2, OE 1), que as janelas "
                            u"gravam sempre com o empenho pago"_s);
         },
         ResultadoImportacao::LeitorFalhou},
        {"a payment marked as a withholding",
         [&] {
             return naLinha(u"CAIXA"_s, emCaixa(pagamento, definir(u"CAIXA"_s, "RETENCAO", u"S"_s)),
                            u"campo RETENCAO = \"S\" num movimento de pagamento de empenho (RD 2, OE 1): só as "
                            u"receitas (RD 1) são retenções"_s);
         },
         ResultadoImportacao::LeitorFalhou},
        {"a budget receipt naming a commitment",
         [&] {
             const auto receita = [&](const QStringList& l) {
                 return c(l, "RD") == u"1" && c(l, "OE") == u"1" && c(l, "NEMP").isEmpty() &&
                        c(l, "NEMP_RP").isEmpty() && c(l, "TPLANCAMENTO") == u"1";
             };
             return naLinha(
                 u"CAIXA"_s, emCaixa(receita, definir(u"CAIXA"_s, "NEMP", QString::number(ultimo))),
                 u"campo NEMP = %1 num movimento de receita orçamentária (RD 1, OE 1) que não é retenção "
                 u"(campo RETENCAO = \"N\"): só a retenção de um pagamento nomeia o que ele paga"_s.arg(ultimo));
         },
         ResultadoImportacao::LeitorFalhou},
        {"VALOR and VL_EMP swapped on a payment with withholdings",
         [&] {
             return naLinha(u"CAIXA"_s, emCaixa(dessePagamento, trocar("VALOR", "VL_EMP")),
                            u"campo VALOR: líquido %1 acima do bruto %2 (campo VL_EMP), e nenhuma janela grava "
                            u"pagamento com o líquido acima do bruto"_s.arg(formato(c(pagamentoRetido, "VL_EMP")),
                                                                            formato(c(pagamentoRetido, "VALOR"))));
         },
         ResultadoImportacao::LeitorFalhou},
        {"VALOR and VL_EMP swapped on a withholding",
         [&] {
             return naLinha(u"CAIXA"_s, emCaixa(dessaRetencao, trocar("VALOR", "VL_EMP")),
                            u"campo VALOR: retenção de %1 acima do bruto %2 do pagamento (campo VL_EMP), e nenhuma "
                            u"janela retém mais que o bruto do pagamento"_s.arg(formato(c(retencaoLinha, "VL_EMP")),
                                                                                formato(c(retencaoLinha, "VALOR"))));
         },
         ResultadoImportacao::LeitorFalhou},
        {"a payment dated before it was liquidated",
         [&] {
             const qint64 codigo = antecipado[0].asInteger(), nemp = antecipado[1].asInteger();
             const int linha = emCaixa(
                 [&](const QStringList& l) {
                     return pagamento(l) && c(l, "CODIGO").toLongLong() == codigo && c(l, "NEMP").toLongLong() == nemp;
                 },
                 definir(u"CAIXA"_s, "DATAMOV", u"01/12/2021"_s));
             EXPECT_GT(linha, 0);
             return naLinha(u"CAIXA"_s, linha,
                            u"o empenho %1 fica, com o pagamento de 01/12/2021 de %2, com %3 pago (descontados os "
                            u"estornos), mais que os %4 liquidados até essa data, e a janela de pagamento só paga o "
                            u"que está liquidado na data do pagamento"_s.arg(nemp)
                                .arg(antecipado[2].asCurrency().format(),
                                     (antecipado[4].asCurrency() + antecipado[2].asCurrency()).format(),
                                     antecipado[3].asCurrency().format()));
         },
         ResultadoImportacao::SaldosRecusados},
        {"a payment whose withholdings no longer close its gross",
         [&] {
             const Currency liquido = valor(c(pagamentoRetido, "VALOR")) + Currency::fromCents(1);
             const int linha = emCaixa(dessePagamento, definir(u"CAIXA"_s, "VALOR", valorArquivo(liquido)));
             EXPECT_GT(linha, 0);
             return naLinha(u"CAIXA"_s, linha,
                            u"o pagamento do empenho %1 de %2 tem líquido de %3 e retenções de %4, que não somam o "
                            u"bruto de %5, e a janela de pagamento só grava quando o líquido mais as retenções é o "
                            u"bruto"_s.arg(QString::number(c(pagamentoRetido, "NEMP").toLongLong()),
                                           c(pagamentoRetido, "DATAMOV"), liquido.format(), retido.format(),
                                           formato(c(pagamentoRetido, "VL_EMP"))));
         },
         ResultadoImportacao::SaldosRecusados},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        copiarMes(origem, pasta, kDezembro, false);
        const QString esperada = caso.estragar();
        const Resultado r = importar(b, kDezembro, pasta);
        EXPECT_EQ(r.resultado, caso.esperado) << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
    }

    // The commitment's VALOR made its VL_SDFICHA: it commits its
    // appropriation's whole balance on its date, as the window lets it.
    copiarMes(origem, pasta, kDezembro, false);
    ASSERT_GT(mudarLinha(pasta, u"EMPENHO"_s, kDezembro, doUltimo,
                         [](QStringList& l) {
                             l[indiceCampo(u"EMPENHO"_s, "VALOR")] = l[indiceCampo(u"EMPENHO"_s, "VL_SDFICHA")];
                         }),
              0);
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(b.value(u"select VALOR from TBEMPENHO where NEMP = :n"_s, {{u"n"_s, ultimo}}).asCurrency(), saldoFicha);
}

// January imported into the year holding only January: the revenue codes
// and their forecasts stay the sender's, row for row (the control accounts
// of the monthly update, revenue accounts whose NREC is no revenue code,
// and the accounts of other managing units, whose codes the year registers
// under their own forecasts, bring in nothing).
// A credit taken from an appropriation (a decree's annulment line, a
// reallocation's origin) is held to what the appropriation keeps of the year
// once the set is written, as the decree and reallocation windows hold it
// before they take one: the line that takes the whole balance imports; a
// cent more is refused under its line in the window's words, naming the
// appropriation, and no table changes.
TEST_F(ReferenciasImportacao, ACreditTakenPastItsAppropriationsBalanceIsRefusedUnderItsLine)
{
    db::Database b;
    abrirAno(b, u"ano-creditos.fdb"_s);
    // The appropriation's balance of the year, from its movements: the law,
    // the credits opened and annulled, the commitments net of their
    // annulments, the open reservations.
    const auto saldoAno = [&](const QStringList& k) {
        const QString chave = u"ORGAO = :o and FUNCAO = :f and SUBFUNCAO = :s and PROGRAMA = :p and ACAO = :a and "
                              u"NDESP = :n and FONTE = :ft"_s;
        const db::Params p = {{u"o"_s, k[0]}, {u"f"_s, k[1]}, {u"s"_s, k[2]}, {u"p"_s, k[3]},
                              {u"a"_s, k[4]}, {u"n"_s, k[5]}, {u"ft"_s, k[6]}};
        const auto soma = [&](const QString& sql, const QString& prefixo = {}) {
            return b.value(sql.arg(prefixo + QString(chave).replace(u" and "_s, u" and "_s + prefixo)), p).asCurrency();
        };
        return soma(u"select coalesce(sum(VL_LEIATUAL), 0) from TBLOADESPESAS where ANOLOA = '2021' and %1"_s) +
               soma(u"select coalesce(sum(case when TIPO = 'A' then -VALOR else VALOR end), 0) from TBDECRETO "
                    u"where TIPO in ('S', 'E', 'X', 'A') and %1"_s) +
               soma(u"select coalesce(sum(case when TIPO = 'A' then -VALOR else VALOR end), 0) from "
                    u"TBREMANEJAMENTO where TIPO in ('S', 'A') and %1"_s) -
               soma(u"select coalesce(sum(VALOR), 0) from TBEMPENHO where %1"_s) +
               soma(u"select coalesce(sum(a.VALOR), 0) from TBESTORNOEMP a join TBEMPENHO e on e.NEMP = a.EMPENHO "
                    u"where %1"_s,
                    u"e."_s) -
               soma(u"select coalesce(sum(coalesce(VALORRESERVA, 0) - coalesce(VALORLIBERADO, 0)), 0) from "
                    u"TBRESERVAORC where %1"_s);
    };
    struct Caso {
        QString arquivo, mes, janela;
    };
    const std::vector<Caso> casos = {{u"DECRETO"_s, u"022021"_s, kMsgSaldoInsuficienteDecreto},
                                     {u"REMANEJAMENTO"_s, mesRemanejamento_, kMsgValorInsuficienteRemanejamento}};
    const char* nomes[] = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};
    const QString origem = pasta_->filePath(kDezembro);
    const QString pasta = pasta_->filePath(u"dezembro-creditos"_s);
    const qint64 codigoRemanejamento =
        b.value(u"select coalesce(max(CODIGO), 0) + 1 from TBREMANEJAMENTO"_s).asInteger();
    int vistos = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivo.toStdString());
        if (caso.mes.isEmpty())
            continue;
        // A credit an earlier month annulled, taken again in December by a
        // line of its own (a decree 9876 of one annulment line; a
        // reallocation of a new number, its supplemented line beside it):
        // December is the year's last month, so its set is imported again.
        const auto linhas = linhasArquivo(pasta_->filePath(caso.mes), caso.arquivo, caso.mes);
        const auto anulacao = std::find_if(
            linhas.begin(), linhas.end(), [&](const QStringList& l) { return campo(l, caso.arquivo, "TIPO") == u"A"; });
        if (anulacao == linhas.end())
            continue;
        ++vistos;
        QStringList chave, dotacao;
        for (const char* n : nomes) {
            chave << campo(*anulacao, caso.arquivo, n).trimmed();
            dotacao << QString::fromLatin1(n) + u" = "_s + chave.back();
        }
        const Currency saldo = saldoAno(chave);
        ASSERT_FALSE(saldo.isNegative()) << chave.join(u' ').toStdString();
        // December's set with the line taking `valor`: the line's number.
        const auto comLinha = [&](const Currency& valor) {
            copiarMes(origem, pasta, kDezembro, false);
            const auto nova = [&](QStringList l) {
                definir(caso.arquivo, "MMAA", kDezembro)(l);
                definir(caso.arquivo, "DATA", u"15/12/2021"_s)(l);
                const Currency antes = lerValorIntercambio(campo(l, caso.arquivo, "VALOR"));
                definir(caso.arquivo, "VALOR", valorArquivo(valor))(l);
                if (caso.arquivo == u"DECRETO") {
                    definir(caso.arquivo, "NUMERO", u"9876"_s)(l);
                    // Its cover keeps summing its value.
                    for (const char* fonte : {"VALOR_SF", "VALOR_EA", "VALOR_AD", "VALOR_OC"})
                        if (const QString t = campo(l, caso.arquivo, fonte);
                            !t.isEmpty() && lerValorIntercambio(t) == antes) {
                            definir(caso.arquivo, fonte, valorArquivo(valor))(l);
                            break;
                        }
                } else {
                    definir(caso.arquivo, "CODIGO", QString::number(codigoRemanejamento))(l);
                }
                return acrescentarLinha(pasta, caso.arquivo, kDezembro, l);
            };
            const int linha = nova(*anulacao);
            if (caso.arquivo == u"REMANEJAMENTO") {
                const auto suplementada = std::find_if(linhas.begin(), linhas.end(), [&](const QStringList& l) {
                    return campo(l, caso.arquivo, "TIPO") == u"S" &&
                           campo(l, caso.arquivo, "CODIGO") == campo(*anulacao, caso.arquivo, "CODIGO");
                });
                EXPECT_NE(suplementada, linhas.end());
                if (suplementada != linhas.end())
                    nova(*suplementada);
            }
            return linha;
        };

        const Currency acima = saldo + Currency::fromCents(1);
        const int linha = comLinha(acima);
        const auto antes = test::resumoTabelasBanco(b);
        const Resultado recusado = importar(b, kDezembro, pasta);
        const QString esperada =
            u"Arquivo %1, linha %2: campo VALOR = \"%3\": %4 (a dotação (%5) fica com saldo de -0,01 no exercício)"_s
                .arg(nomeArquivo(caso.arquivo, kDezembro))
                .arg(linha)
                .arg(valorArquivo(acima), caso.janela, dotacao.join(u", "));
        EXPECT_EQ(recusado.resultado, ResultadoImportacao::SaldosRecusados) << recusado.log.join(u'\n').toStdString();
        EXPECT_TRUE(recusado.log.contains(esperada)) << esperada.toStdString() << "\n"
                                                     << recusado.log.join(u'\n').toStdString();
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

        // The whole balance taken: the appropriation ends the year at zero.
        comLinha(saldo);
        const Resultado aceito = importar(b, kDezembro, pasta);
        EXPECT_EQ(aceito.resultado, ResultadoImportacao::ConcluidaSemConferencia)
            << aceito.log.join(u'\n').toStdString();
        EXPECT_EQ(saldoAno(chave), Currency());
        // December as it was, for the next case.
        copiarMes(origem, pasta, kDezembro, false);
        EXPECT_EQ(importar(b, kDezembro, pasta).resultado, ResultadoImportacao::ConcluidaSemConferencia);
    }
    if (vistos == 0)
        GTEST_SKIP() << "o ano gerado não tem linha de anulação de crédito nos meses exportados";
}

// A unit that forbids a bank to go negative ("Bloquear saldo") has its
// month's debits held to it as the payment, transfer and extra-budget
// windows hold them: December's last transfer raised so that its paying
// bank ends the year at zero imports; a cent more is refused under the
// transfer's line in the window's words, and no table changes. Without the
// block the same set imports.
TEST_F(ReferenciasImportacao, ADebitPastItsBankIsRefusedWhereTheUnitForbidsANegativeBalance)
{
    db::Database b;
    abrirAno(b, u"ano-bloqueio.fdb"_s);
    const QString origem = pasta_->filePath(kDezembro);
    // The bank's balance at the year's end, from its cash rows: its opening,
    // the transfers it pays and receives, and its own receipts and payments
    // as the bank sees them (withholdings stay inside their payment).
    const auto saldoBanco = [&](int conta) {
        return b
            .value(u"select coalesce(sum(case when RD = 0 and OE = 0 then case when CODCONTA = :b then VALOR else "
                   u"-VALOR end when RD = 3 then case when CODCONTA = :b then -VALOR else VALOR end when DC = '+' "
                   u"then case when (OE = 2 and TPLANCAMENTO = 1) or (OE = 1 and TPLANCAMENTO = 1 and TIPO_LAN_REC "
                   u"= 1) or (OE = 1 and TPLANCAMENTO = 2 and TIPO_LAN_REC > 1) then VALOR else -VALOR end when "
                   u"TPLANCAMENTO = 1 then -VALOR when TPLANCAMENTO = 2 then VALOR else 0 end), 0) from TBCAIXA "
                   u"where (CODCONTA = :b or (CHAVE = :b and RD in (0, 3))) and RD <> 4 and (RETENCAO = 'N' or (RD "
                   u"= 0 and OE = 0))"_s,
                   {{u"b"_s, conta}})
            .asCurrency();
    };
    // A December transfer paid from a bank account that has no other debit
    // on the 31st: moved to the 31st, it is the bank's last debit of the
    // year, the one a window saving the month in order would refuse.
    const auto caixa = linhasArquivo(origem, u"CAIXA"_s, kDezembro);
    const auto c = [](const QStringList& l, const char* n) { return campo(l, u"CAIXA"_s, n); };
    const auto debito = [&](const QStringList& l) {
        return (c(l, "RD") == u"2" || c(l, "RD") == u"3") && c(l, "TPLANCAMENTO") == u"1" && c(l, "RETENCAO") != u"S";
    };
    const auto transferencia = [&](const QStringList& l) {
        if (c(l, "RD") != u"3" || c(l, "TPLANCAMENTO") != u"1" ||
            b.value(u"select TIPOCONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, c(l, "CODCONTA").toInt()}})
                    .asString()
                    .trimmed() != u"1")
            return false;
        return std::none_of(caixa.begin(), caixa.end(), [&](const QStringList& o) {
            return o != l && debito(o) && c(o, "CODCONTA").toInt() == c(l, "CODCONTA").toInt() &&
                   c(o, "DATAMOV") == u"31/12/2021";
        });
    };
    const auto linhaTransferencia = std::find_if(caixa.begin(), caixa.end(), transferencia);
    if (linhaTransferencia == caixa.end())
        GTEST_SKIP() << "dezembro do ano gerado sem transferência paga de conta bancária";
    const QStringList original = *linhaTransferencia;
    const int conta = c(original, "CODCONTA").toInt();
    const Currency saldo = saldoBanco(conta);
    ASSERT_FALSE(saldo.isNegative()) << conta;
    const Currency valor = lerValorIntercambio(c(original, "VALOR"));
    // "Bloquear saldo" ticked (or not) in the unit's window, saved by its logic.
    const auto bloquear = [&](bool sim) {
        test::ScriptedInteraction s;
        s.yes();
        ctx().UnidadeGestora = kUnidade;
        CadastroEmpresa unidade(b);
        unidade.abrir();
        unidade.alterar();
        OpcoesEmpresa opcoes = unidade.opcoesDaLinha();
        opcoes.bloquearSaldo = sim;
        ASSERT_TRUE(unidade.gravar(opcoes)) << s.messages().join(u'|').toStdString();
    };
    bloquear(true);
    const QString pasta = pasta_->filePath(u"dezembro-bloqueio"_s);
    const auto daLinha = [&](const QStringList& l) { return l == original; };

    copiarMes(origem, pasta, kDezembro, false);
    const Currency acima = valor + saldo + Currency::fromCents(1);
    const auto noDia31 = [&](const Currency& v) {
        return [&, v](QStringList& l) {
            definir(u"CAIXA"_s, "DATAMOV", u"31/12/2021"_s)(l);
            definir(u"CAIXA"_s, "VALOR", valorArquivo(v))(l);
        };
    };
    const int linha = mudarLinha(pasta, u"CAIXA"_s, kDezembro, daLinha, noDia31(acima));
    ASSERT_GT(linha, 0);
    const auto antes = test::resumoTabelasBanco(b);
    const Resultado recusado = importar(b, kDezembro, pasta);
    const QString esperada =
        u"Arquivo %1, linha %2: campo VALOR = \"%3\": O Saldo da Conta Bancária não pode ficar negativo. Por favor "
        u"registre as RECEITAS do período. (Saldo R$ %4) (a conta bancária %5 fica com saldo de -0,01 no exercício, e "
        u"a "
        u"unidade gestora bloqueia o saldo negativo)"_s.arg(nomeArquivo(u"CAIXA"_s, kDezembro))
            .arg(linha)
            .arg(valorArquivo(acima), (valor + saldo).format(), QString::number(conta));
    EXPECT_EQ(recusado.resultado, ResultadoImportacao::SaldosRecusados) << recusado.log.join(u'\n').toStdString();
    EXPECT_TRUE(recusado.log.contains(esperada)) << esperada.toStdString() << "\n"
                                                 << recusado.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

    // Without the block the same set imports, the bank then below zero.
    bloquear(false);
    const Resultado livre = importar(b, kDezembro, pasta);
    EXPECT_EQ(livre.resultado, ResultadoImportacao::ConcluidaSemConferencia) << livre.log.join(u'\n').toStdString();
    EXPECT_EQ(saldoBanco(conta), Currency::fromCents(-1));

    // Blocked again, the bank's whole balance paid over: it ends at zero.
    bloquear(true);
    copiarMes(origem, pasta, kDezembro, false);
    ASSERT_GT(mudarLinha(pasta, u"CAIXA"_s, kDezembro, daLinha, noDia31(valor + saldo)), 0);
    const Resultado aceito = importar(b, kDezembro, pasta);
    EXPECT_EQ(aceito.resultado, ResultadoImportacao::ConcluidaSemConferencia) << aceito.log.join(u'\n').toStdString();
    EXPECT_EQ(saldoBanco(conta), Currency());

    // The window's save reads the same rule: one cent more from the emptied
    // bank, by the transfer window's function, is refused.
    Transferencia t;
    t.codConta = conta;
    t.chave = c(original, "CHAVE").toInt();
    const auto tipoConta = [&](int codigo) {
        return b.value(u"select TIPOCONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, codigo}}).asString().trimmed();
    };
    t.tipo = tipoConta(t.chave) == u"1" ? 2 : 1;
    t.tpPago = c(original, "TPPAGO");
    t.detalheFt = c(original, "DETALHE_FT");
    t.fornecedor = c(original, "FORNECEDOR");
    t.cheque = u"000909"_s;
    t.historico = u"REPASSE DE UM CENTAVO"_s;
    t.dataMov = QDate(2021, 12, 31);
    t.valor = Currency::fromCents(1);
    const int grupo = b.value(u"select GRUPO_CONTA from TBPCONTAS where CODIGO = :c"_s, {{u"c"_s, conta}}).asInt();
    ctx().GrupoTrabalho = grupo;
    const OperadorCaixa op{kDezembro, u"2"_s, u"00000000191"_s, u"TESTE"_s, QDate(2021, 12, 31)};
    const auto antesDaJanela = test::resumoTabelasBanco(b);
    try {
        gravarTransferencia(b, t, op, grupo);
        ADD_FAILURE() << "a transferência de um centavo passou do saldo bloqueado";
    } catch (const RecusaCaixa& e) {
        EXPECT_EQ(e.texto(), kMsgSaldoBloqueado + u"0,00)"_s);
    }
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antesDaJanela);
}

TEST_F(ReferenciasImportacao, JanuaryBackIntoItsYearLeavesTheRevenueTablesTheSenders)
{
    db::Database b;
    abrirAno(b, u"ano-receitas-janeiro.fdb"_s);
    const auto receitas = [&b] {
        const auto todas = test::resumoTabelasBanco(b);
        return std::pair{todas.at(u"TBRECEITA"_s), todas.at(u"TBLOARECEITA"_s)};
    };
    const auto remetente = receitas();
    // What the case needs: a revenue account of the chart on a control NREC
    // the revenue tables lack, and one of another unit's code without a
    // forecast of this unit.
    ASSERT_GT(contar(b,
                     u"select count(*) from TBPCONTAS p where p.TIPOCONTA = '2' and p.MMAA = '012021' and "
                     u"p.NREC like '__77000000' and not exists (select 1 from TBRECEITA r where r.CODIGO = p.NREC)"_s),
              0);
    ASSERT_GT(contar(b,
                     u"select count(*) from TBPCONTAS p where p.TIPOCONTA = '2' and p.MMAA = '012021' and "
                     u"exists (select 1 from TBRECEITA r where r.CODIGO = p.NREC) and not exists (select 1 from "
                     u"TBLOARECEITA l where l.CODIGO = p.NREC and l.UND_GESTORA = :u)"_s,
                     {{u"u"_s, kUnidade}}),
              0);
    b.atomically([&](db::Transaction& t) {
        for (int mes = 12; mes >= 2; --mes)
            excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
    });
    ASSERT_EQ(receitas(), remetente);
    const Resultado r = importar(b, kJaneiro, pasta_->filePath(kJaneiro));
    ASSERT_EQ(r.resultado, ResultadoImportacao::Concluida) << r.log.join(u'\n').toStdString();
    EXPECT_EQ(receitas().first, remetente.first)
        << contar(b, u"select count(*) from TBRECEITA"_s) << " códigos de receita depois da importação";
    EXPECT_EQ(receitas().second, remetente.second)
        << contar(b, u"select count(*) from TBLOARECEITA"_s) << " previsões depois da importação";
}

// The files whose table the import deletes in part and fills again from
// them, each emptied in turn in a set without the record (December for the
// amendments and an "E" decree's appropriation, written by the decree
// window's save; January, the chart's month, for the accounts' fontes and
// revenue codes, over the year without its later months): the run's line
// for the file says what the table had and kept, and marks the rows the
// file did not bring back; the table holds what the line says, counted
// here. A decree whose appropriation the emptied file no longer brings is
// refused, and nothing changes.
TEST_F(ReferenciasImportacao, FilesWhoseRowsTheImportDeletesTellWhatTheyDidNotBringBack)
{
    // December with a special credit decree opening an appropriation of an
    // organ of the unit.
    const QString comDecreto = pasta_->filePath(u"ano-com-decreto.fdb"_s);
    const QString dezembro = pasta_->filePath(u"dezembro-com-decreto"_s);
    QStringList dotacao; // the appropriation the decree opened, as its key fields read
    {
        db::Database a;
        abrirAno(a, u"ano-com-decreto.fdb"_s);
        auto l = decretoEspecial(a, u"0901"_s, QDate(2021, 12, 10));
        ASSERT_TRUE(l);
        ASSERT_TRUE(gravarDecreto(a, *l));
        dotacao = {l->ORGAO, l->FUNCAO, l->SUBFUNCAO, l->PROGRAMA, l->ACAO, l->NDESP, l->FONTE};
        exportar(a, kDezembro, dezembro);
    }
    // January alone: the later months deleted, the latest first.
    const QString soJaneiro = pasta_->filePath(u"ano-so-janeiro.fdb"_s);
    {
        db::Database a;
        abrirAno(a, u"ano-so-janeiro.fdb"_s);
        a.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 2; --mes)
                excluirDadosCompetencia(a, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
        });
    }
    const db::Params daDotacao = {{u"o"_s, dotacao.value(0)}, {u"f"_s, dotacao.value(1)}, {u"s"_s, dotacao.value(2)},
                                  {u"p"_s, dotacao.value(3)}, {u"a"_s, dotacao.value(4)}, {u"n"_s, dotacao.value(5)},
                                  {u"r"_s, dotacao.value(6)}};
    const QString sqlDotacao =
        u"select count(*) from TBLOADESPESAS where ORGAO = :o and FUNCAO = :f and SUBFUNCAO = :s and PROGRAMA = :p "
        u"and ACAO = :a and NDESP = :n and FONTE = :r and ANOLOA = '2021'"_s;

    const auto reposto = [](const QString& arquivo, qint64 lidas, qint64 tinha) {
        return u"%1: %2 linha(s) lida(s) do arquivo; a tabela tinha %3 linha(s) e ficou com %3: o arquivo trouxe de "
               u"volta todas as que a importação exclui"_s.arg(arquivo)
                   .arg(lidas)
                   .arg(tinha);
    };
    const auto naoReposto = [](const QString& arquivo, qint64 tinha, qint64 perdidas, qint64 lidas) {
        return u"%1: DIFERENÇA - a tabela tinha %2 linha(s) e ficou com %3: a importação excluiu %4 que o arquivo, "
               u"com %5 linha(s), não trouxe de volta; confira este arquivo"_s.arg(arquivo)
                   .arg(tinha)
                   .arg(tinha - perdidas)
                   .arg(perdidas)
                   .arg(lidas);
    };
    const QString contasJaneiro = u"(select CODIGO from TBPCONTAS where MMAA = '012021')"_s;
    const QString aditivos = u"select count(*) from TBADITIVOLICI"_s;
    const QString fontesConta = u"select count(*) from TBTPPAGO"_s;
    const QString receitasConta = u"select count(*) from TBRECEITACONTA"_s;
    {
        // What there is to lose.
        db::Database a;
        a.connect(soJaneiro);
        ASSERT_GT(contar(a, aditivos), 1);
        ASSERT_GT(contar(a, fontesConta + u" where PCONTAS in "_s + contasJaneiro), 0);
        ASSERT_GT(contar(a, receitasConta + u" where CONTA in "_s + contasJaneiro), 0);
    }

    struct Caso {
        const char* nome;
        QString base;   // the year the set is imported into
        QString origem; // the set as exported
        QString comp;
        std::function<void(const QString&)> estragar;
        // Before the run, on the year: the lines the log must hold, and the
        // count (a query) the run must leave, with its value.
        std::function<QStringList(db::Database&, const QString&)> linhas;
        QString depois = {};
        std::function<qint64(db::Database&)> esperadoDepois = {};
    };
    const auto esvaziar = [](const QStringList& tabelas, const QString& comp) {
        return [=](const QString& pasta) {
            for (const QString& t : tabelas)
                test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(nomeArquivo(t, comp)), {});
        };
    };
    const auto lidas = [](const QString& pasta, const QString& tabela, const QString& comp) {
        return test::bytesArquivoIntercambioTeste(QDir(pasta).filePath(nomeArquivo(tabela, comp))).count('\n');
    };
    std::vector<Caso> casos = {
        {"the set as exported", comDecreto, dezembro, kDezembro, [](const QString&) {},
         [&](db::Database& b, const QString& pasta) {
             return QStringList{reposto(nomeArquivo(u"ADITIVOLICITACAO"_s, kDezembro),
                                        lidas(pasta, u"ADITIVOLICITACAO"_s, kDezembro), contar(b, aditivos)),
                                reposto(nomeArquivo(u"LOADESPESA"_s, kDezembro),
                                        lidas(pasta, u"LOADESPESA"_s, kDezembro),
                                        contar(b, u"select count(*) from TBLOADESPESAS"_s)),
                                reposto(nomeArquivo(u"FONTE_CONTA"_s, kDezembro),
                                        lidas(pasta, u"FONTE_CONTA"_s, kDezembro), contar(b, fontesConta))};
         },
         sqlDotacao, [](db::Database&) { return 1; }},
        {"ADITIVOLICITACAO emptied", comDecreto, dezembro, kDezembro, esvaziar({u"ADITIVOLICITACAO"_s}, kDezembro),
         [&](db::Database& b, const QString&) {
             const qint64 n = contar(b, aditivos);
             return QStringList{naoReposto(nomeArquivo(u"ADITIVOLICITACAO"_s, kDezembro), n, n, 0)};
         },
         aditivos, [](db::Database&) { return 0; }},
        {"ADITIVOLICITACAO without its last line", comDecreto, dezembro, kDezembro,
         [](const QString& pasta) {
             auto linhas = linhasArquivo(pasta, u"ADITIVOLICITACAO"_s, kDezembro);
             ASSERT_FALSE(linhas.empty());
             linhas.pop_back();
             gravarLinhas(pasta, u"ADITIVOLICITACAO"_s, kDezembro, linhas);
         },
         [&](db::Database& b, const QString& pasta) {
             const qint64 n = contar(b, aditivos);
             return QStringList{naoReposto(nomeArquivo(u"ADITIVOLICITACAO"_s, kDezembro), n, 1, n - 1)};
         },
         aditivos, [&](db::Database& b) { return contar(b, aditivos) - 1; }},
        {"the accounts' month as exported", soJaneiro, pasta_->filePath(kJaneiro), kJaneiro, [](const QString&) {},
         [&](db::Database& b, const QString& pasta) {
             return QStringList{reposto(nomeArquivo(u"FONTE_CONTA"_s, kJaneiro),
                                        lidas(pasta, u"FONTE_CONTA"_s, kJaneiro), contar(b, fontesConta)),
                                reposto(nomeArquivo(u"RECEITA_CONTA"_s, kJaneiro),
                                        lidas(pasta, u"RECEITA_CONTA"_s, kJaneiro), contar(b, receitasConta))};
         },
         fontesConta, [&](db::Database& b) { return contar(b, fontesConta); }},
        {"LOADESPESA and DECRETO emptied", comDecreto, dezembro, kDezembro,
         esvaziar({u"LOADESPESA"_s, u"DECRETO"_s}, kDezembro),
         [&](db::Database& b, const QString&) {
             return QStringList{
                 naoReposto(nomeArquivo(u"LOADESPESA"_s, kDezembro), contar(b, u"select count(*) from TBLOADESPESAS"_s),
                            1, 0),
                 u"%1: DIFERENÇA - a competência tinha 1 linha(s) e o arquivo trouxe 0: confira este arquivo"_s.arg(
                     nomeArquivo(u"DECRETO"_s, kDezembro))};
         },
         sqlDotacao, [](db::Database&) { return 0; }},
    };
    // The accounts' month with one of the accounts' link files emptied: the
    // links of its accounts go.
    for (const auto& [arquivoLigacao, contagemLigacao, coluna] :
         {std::tuple{u"FONTE_CONTA"_s, fontesConta, u"PCONTAS"_s}, {u"RECEITA_CONTA"_s, receitasConta, u"CONTA"_s}}) {
        const QString arquivo = arquivoLigacao, contagem = contagemLigacao;
        const QString deJaneiro = contagem + u" where %1 in %2"_s.arg(coluna, contasJaneiro);
        const QString deOutros = contagem + u" where %1 not in %2"_s.arg(coluna, contasJaneiro);
        casos.push_back({"a link file emptied in the accounts' month", soJaneiro, pasta_->filePath(kJaneiro), kJaneiro,
                         esvaziar({arquivo}, kJaneiro),
                         [=](db::Database& b, const QString&) {
                             return QStringList{naoReposto(nomeArquivo(arquivo, kJaneiro), contar(b, contagem),
                                                           contar(b, deJaneiro), 0)};
                         },
                         contagem, [=](db::Database& b) { return contar(b, deOutros); }});
    }
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome + (u" "_s + c.depois).toStdString());
        const QString caminho = pasta_->filePath(u"ano-relatorio-%1.fdb"_s.arg(++n));
        QFile::remove(caminho);
        ASSERT_TRUE(QFile::copy(c.base, caminho));
        db::Database b;
        b.connect(caminho);
        const QString pasta = pasta_->filePath(u"relatorio"_s);
        copiarMes(c.origem, pasta, c.comp, false);
        c.estragar(pasta);
        const QStringList esperadas = c.linhas(b, pasta);
        const qint64 esperado = c.esperadoDepois(b);
        const Resultado r = importar(b, c.comp, pasta);
        ASSERT_EQ(r.resultado, ResultadoImportacao::ConcluidaSemConferencia) << r.log.join(u'\n').toStdString();
        for (const QString& l : esperadas)
            EXPECT_TRUE(r.log.contains(l)) << l.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        // No file is said kept whose table the import deletes in part.
        for (const QString& t : {u"ADITIVOLICITACAO"_s, u"LOADESPESA"_s, u"FONTE_CONTA"_s, u"RECEITA_CONTA"_s})
            EXPECT_TRUE(r.log.filter(nomeArquivo(t, c.comp) + u": "_s).filter(u"linhas mantidas"_s).isEmpty())
                << r.log.join(u'\n').toStdString();
        EXPECT_EQ(b.value(c.depois, c.depois == sqlDotacao ? daDotacao : db::Params{}).asInteger(), esperado);
    }

    // The appropriation's file emptied alone: the decree that opened it
    // names what the year no longer holds, and the run is refused whole.
    db::Database b;
    const QString caminho = pasta_->filePath(u"ano-relatorio-decreto.fdb"_s);
    QFile::remove(caminho);
    ASSERT_TRUE(QFile::copy(comDecreto, caminho));
    b.connect(caminho);
    const auto antes = test::resumoTabelasBanco(b);
    const QString pasta = pasta_->filePath(u"relatorio"_s);
    copiarMes(dezembro, pasta, kDezembro, false);
    esvaziar({u"LOADESPESA"_s}, kDezembro)(pasta);
    const auto decreto = linhasArquivo(pasta, u"DECRETO"_s, kDezembro);
    const auto linhaDecreto = std::find_if(decreto.begin(), decreto.end(), [](const QStringList& d) {
        return campo(d, u"DECRETO"_s, "NUMERO") == u"0901";
    });
    ASSERT_NE(linhaDecreto, decreto.end());
    const Resultado r = importar(b, kDezembro, pasta);
    EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
    const QString esperada =
        u"Arquivo %1, linha %2: a linha se refere a ORGAO = %3, FUNCAO = %4, SUBFUNCAO = %5, PROGRAMA = %6, ACAO = %7, "
        u"NDESP = %8, FONTE = %9, ANO = 2021, que não existe em TBLOADESPESAS nem veio nos arquivos (a dotação do "
        u"decreto)"_s.arg(nomeArquivo(u"DECRETO"_s, kDezembro))
            .arg(std::distance(decreto.begin(), linhaDecreto) + 1)
            .arg(dotacao[0], dotacao[1], dotacao[2], dotacao[3], dotacao[4], dotacao[5], dotacao[6]);
    EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
    EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);
}

// January alone in the year, with a special credit decree opening an
// appropriation, and a row of February naming it, of each kind that names
// one (a commitment on it, a supplementary decree of it, a reallocation
// annulling part of it), each saved by its own save; January's set without
// its decrees and its appropriations' files: the run would delete the
// appropriation February's row names, and is refused whole, naming the file
// and that row.
TEST_F(ReferenciasImportacao, AnAppropriationAnotherMonthNamesIsNotDeletedBehindIt)
{
    struct Caso {
        const char* nome;
        // Saves February's row on the appropriation `especial` opened: how
        // the refusal names it ("o decreto 0902"), empty when not saved.
        std::function<QString(db::Database&, const LinhaDecreto&)> usar;
    };
    const Caso casos[] = {
        {"a commitment",
         [](db::Database& b, const LinhaDecreto& especial) {
             // A January commitment of the unit copied as a new one of
             // February on the appropriation, as an operator copies one: the
             // equipment it buys is one of the year's assets, of a
             // sub-element of its element.
             const qint64 modelo =
                 b.value(u"select first 1 e.NEMP from TBEMPENHO e join TBORGAO o on o.CODIGO = e.ORGAO where "
                         u"o.UND_GESTORA = :u order by e.NEMP"_s,
                         {{u"u"_s, kUnidade}})
                     .asInteger();
             const db::Value bem = b.value(u"select min(CODIGO) from TBBENS"_s);
             std::optional<Empenho> e = lerEmpenho(b, static_cast<int>(modelo));
             if (!e || bem.isNull()) {
                 ADD_FAILURE() << "janeiro sem empenho da unidade, ou o ano sem bem";
                 return QString();
             }
             e->DATA = QDate(2021, 2, 10);
             e->ORGAO = especial.ORGAO;
             e->FUNCAO = especial.FUNCAO;
             e->SUBFUNCAO = especial.SUBFUNCAO;
             e->PROGRAMA = especial.PROGRAMA;
             e->ACAO = especial.ACAO;
             e->NDESP = especial.NDESP;
             e->FONTE = especial.FONTE;
             e->VALOR = Currency::fromUnits(10);
             e->OBRA = u"N"_s;
             e->NUMEROOBRA.clear();
             e->DIVIDACONSOLIDADA.reset();
             e->BENS = u"S"_s;
             e->NUMEROBENS = static_cast<int>(bem.asInteger());
             if (const QString sub = b.value(u"select min(COD_SUBELEMENTO) from TBSUBELEMENTO where COD_ELEMENTO = "
                                             u":e"_s,
                                             {{u"e"_s, e->elemento()}})
                                         .asString()
                                         .trimmed();
                 !sub.isEmpty())
                 e->SUBELEMENTO = sub;
             const QStringList subelementos = subelementosStn(b, e->natureza());
             EstadoEmpenho estado;
             estado.tipoCredorFornecedor = e->TPCREDOR;
             estado.fornecedorOriginal = e->FORNECEDOR;
             estado.listaSubelementoStnVazia = subelementos.isEmpty();
             e->SUBELEMENTO_STN = subelementos.value(0);
             e->HISTORICO = u"AQUISICAO DE EQUIPAMENTO PELO CREDITO ESPECIAL "_s.leftJustified(110, u'.');
             ContextoEmpenho c;
             c.competencia = u"022021"_s;
             c.grupo = static_cast<int>(
                 b.value(u"select GRUPO_CONT from TBORGAO where CODIGO = :o"_s, {{u"o"_s, especial.ORGAO}})
                     .asInteger());
             c.unidade = kUnidade;
             c.cpfOperador = u"00000000191"_s;
             c.nomeOperador = u"OPERADOR TESTE"_s;
             test::ScriptedInteraction ui;
             ui.yes();
             const std::optional<int> nemp = GravacaoEmpenho(b, c).gravar(*e, estado);
             EXPECT_TRUE(nemp) << ui.messages().join(u'|').toStdString();
             return nemp ? u"o empenho %1"_s.arg(*nemp) : QString();
         }},
        {"a supplementary decree",
         [](db::Database& b, const LinhaDecreto& especial) {
             LinhaDecreto suplementar = especial;
             suplementar.NUMERO = u"0902"_s;
             suplementar.DATA = QDate(2021, 2, 10);
             suplementar.TIPO = QLatin1Char('S');
             suplementar.VALOR = suplementar.VALOR_AD = Currency::fromUnits(10);
             return gravarDecreto(b, suplementar) ? u"o decreto 0902"_s : QString();
         }},
        {"a reallocation",
         [](db::Database& b, const LinhaDecreto& especial) {
             // Part of it moved to the same classification on another fonte.
             Remanejamento r;
             r.origem = {especial.ORGAO, especial.FUNCAO, especial.SUBFUNCAO, especial.PROGRAMA,
                         especial.ACAO,  especial.NDESP,  especial.FONTE};
             r.destino = r.origem;
             r.destino.fonte =
                 b.value(u"select first 1 CODIGO from TBFONTE where ATIVA = 'S' and VERSAO = 2 and CODIGO <> :f "
                         u"order by CODIGO"_s,
                         {{u"f"_s, especial.FONTE}})
                     .asString()
                     .trimmed();
             r.outraFonte = true;
             r.valor = Currency::fromUnits(10);
             r.data = QDate(2021, 2, 10);
             ContextoDecreto c{u"022021"_s, kUnidade, u"00000000191"_s, 1};
             c.hoje = r.data;
             c.versaoFonte = u"2"_s;
             test::ScriptedInteraction ui;
             ui.yes().yes().yes();
             const std::optional<int> codigo = gravarRemanejamento(b, c, r);
             EXPECT_TRUE(codigo) << ui.messages().join(u'|').toStdString();
             return codigo ? u"o remanejamento %1"_s.arg(*codigo) : QString();
         }},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ++n;
        db::Database b;
        abrirAno(b, u"ano-dotacao-em-uso-%1.fdb"_s.arg(n));
        b.atomically([&](db::Transaction& t) {
            for (int mes = 12; mes >= 2; --mes)
                excluirDadosCompetencia(b, t, u"%1"_s.arg(mes, 2, 10, QChar(u'0')) + u"2021"_s);
        });
        auto especial = decretoEspecial(b, u"0901"_s, QDate(2021, 1, 15));
        ASSERT_TRUE(especial);
        ASSERT_TRUE(gravarDecreto(b, *especial));
        const QString uso = c.usar(b, *especial);
        ASSERT_FALSE(uso.isEmpty());
        const QString janeiro = pasta_->filePath(u"janeiro-com-decreto-%1"_s.arg(n));
        exportar(b, kJaneiro, janeiro);
        const auto antes = test::resumoTabelasBanco(b);

        const QString pasta = pasta_->filePath(u"janeiro-sem-decretos"_s);
        copiarMes(janeiro, pasta, kJaneiro, false);
        for (const QString& t : {u"LOADESPESA"_s, u"DECRETO"_s})
            test::gravarArquivoIntercambioTeste(QDir(pasta).filePath(nomeArquivo(t, kJaneiro)), {});
        const Resultado r = importar(b, kJaneiro, pasta);
        EXPECT_EQ(r.resultado, ResultadoImportacao::LeitorFalhou) << r.log.join(u'\n').toStdString();
        const QString esperada =
            u"Arquivo %1: a importação excluiu a dotação ORGAO = %2, FUNCAO = %3, SUBFUNCAO = %4, PROGRAMA = %5, "
            u"ACAO = %6, NDESP = %7, FONTE = %8, ANOLOA = 2021, que o arquivo não trouxe de volta, e %9 de "
            u"02/2021 a usa"_s.arg(nomeArquivo(u"LOADESPESA"_s, kJaneiro), especial->ORGAO, especial->FUNCAO,
                                   especial->SUBFUNCAO, especial->PROGRAMA, especial->ACAO, especial->NDESP,
                                   especial->FONTE, uso);
        EXPECT_TRUE(r.log.contains(esperada)) << esperada.toStdString() << "\n" << r.log.join(u'\n').toStdString();
        EXPECT_EQ(r.log.mid(r.log.size() - 2),
                  (QStringList{kErroArquivoImportacao.arg(nomeArquivo(u"LOADESPESA"_s, kJaneiro)), QString()}));
        EXPECT_TRUE(test::resumoTabelasBanco(b) == antes);

        // With its files as exported the month comes back.
        EXPECT_EQ(importar(b, kJaneiro, janeiro).resultado, ResultadoImportacao::Concluida);
    }
}

} // namespace
