// The accounting chain of a whole year, per edition 2018 to 2021, on what a
// user has: the generator's small year with its fiscal revenue, the program's
// own revenue edition and the shipped event rules, run through the hooks the
// windows call, in the order of a year's close: the journal rebuilt under its
// lock, the monthly "Atualizar" up to December, the trial balances 898/899,
// the DCASP statements, the December and closing MSC and the RREO Anexo I.
// Each identity is checked against sums of the movement tables written here,
// never against a table the run wrote or the program's own scope filters; a
// miss names the accounts, codes and amounts that make it. Every edition runs
// on two seeds; a table of faults planted in a copy of a year shows that the
// checks of cash, fontes, revenue and debt collection fail when a figure is wrong.
#include "CaixaTesourariaTeste.h"
#include "DiarioTeste.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"
#include "VerificadorMSC.h"

#include "GeradorAno.h"
#include "accounting/atualizacao/AtualizacaoMensal.h"
#include "accounting/balancete/AtualizacaoBalancete.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "accounting/msc/RegistroMSC.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "execution/ArquivosExternos.h"
#include "execution/TravaPlanoContas.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "shell/Bancos.h"
#include "shell/ConsultasSaldo.h"
#include "shell/TdmRelFinanceiro.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <functional>
#include <tuple>
#include <memory>
#include <stdexcept>

namespace tavrin {

// Texts as a reader writes them in the failure messages (amounts print so
// in every test program).
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

} // namespace tavrin

namespace tavrin::test {

namespace {

const QString kCpf = QStringLiteral("52998224725");

// A statement row: its key and VALOR01..VALOR06 (zero where null).
struct LinhaRel {
    int sequencia = 0;
    QString chave;
    std::array<Currency, 8> v{};
};

// What one edition's run left: its database and what the hooks answered.
struct Cadeia {
    int ano = 0;
    std::uint64_t semente = 0;
    QString pasta, caminho;
    std::unique_ptr<db::Database> banco;
    QStringList listaUnidades;
    QString unidades;       // the unit dialog's answer
    QString respostaDiario; // what the rebuild's hook answered (shown to the user)
    QStringList logAtualizacao, mensagensAtualizacao;
    bool atualizacaoConcluida = false;
    SituacaoAtualizacaoBalancete balancete = SituacaoAtualizacaoBalancete::Ocupado;
    SituacaoAtualizacaoMCASP mcasp = SituacaoAtualizacaoMCASP::Falhou;
    QStringList mensagensMcasp;
    struct Msc {
        QString arquivo;
        bool escrito = false;
        QStringList mensagens;
    } dezembro, encerramento;
    QString falhaAnexoI;
    // Each bank account's cash balance (CalcularSaldoConta) at the
    // year's opening and end.
    std::map<int, std::pair<Currency, Currency>> tesouraria;
    Currency caixaInicial, caixaFinal;
    // The statements of each managing unit alone: the BP's cash and
    // equivalents, the DVP's transfers granted (3.5) and received (4.5).
    struct Unidade {
        Currency caixaBP, concedidas, recebidas;
        bool comBP = false;
    };
    std::map<QString, Unidade> porUnidade; // filled by porUnidade()
};

std::unique_ptr<TempProgramFolder> gPasta;
std::map<std::pair<int, std::uint64_t>, std::unique_ptr<Cadeia>> gCadeias;

// A change to the generated year before the chain runs (the planted faults).
using Plantio = std::function<void(db::Database&)>;

// The managing units.
QStringList unidadesGestoras(db::Database& b)
{
    db::Query q(b);
    q.setSql(QStringLiteral("select UND_GESTORA from TBEMPRESA order by UND_GESTORA"));
    q.open();
    QStringList u;
    for (; !q.eof(); q.next())
        u << q.field(0).asString().trimmed();
    return u;
}

// A list of units as the unit dialog answers it.
QString respostaUnidades(const QStringList& unidades)
{
    QStringList u;
    for (const QString& x : unidades)
        u << u'\'' + x + u'\'';
    return u' ' + u.join(QStringLiteral(" , ")) + u' ';
}

std::vector<LinhaRel> relatorioDe(db::Database& b, int r, const QString& operador = {});
const LinhaRel* achar(const std::vector<LinhaRel>& ls, const QString& chave);

// The trial balance and the statements of the units answered, at December,
// and what their updates answered.
struct Demonstracoes {
    SituacaoAtualizacaoBalancete balancete = SituacaoAtualizacaoBalancete::Ocupado;
    SituacaoAtualizacaoMCASP mcasp = SituacaoAtualizacaoMCASP::Falhou;
    QStringList mensagensMcasp;
};
Demonstracoes demonstracoes(db::Database& banco, int ano, const QString& unidades)
{
    Demonstracoes r;
    const auto escolher = [&unidades] { return std::optional<QString>(unidades); };
    {
        ScriptedInteraction ui;
        ui.type(QStringLiteral("N"));
        PassosAtualizacaoBalancete passos;
        passos.escolherUnidades = escolher;
        r.balancete = AtualizarBalanceteContabil(banco, Competencia(12, ano), kCpf, passos).situacao;
    }
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    PassosAtualizacaoMCASP passos;
    passos.escolherUnidades = escolher;
    r.mcasp = AtualizarInformacoesMCASP(banco, Competencia(12, ano), kCpf, passos);
    r.mensagensMcasp = ui.messages();
    return r;
}

void gerarMsc(Cadeia& c, Cadeia::Msc& m, const QString& tipo)
{
    const QString pasta = c.pasta + QStringLiteral("/msc");
    QDir().mkpath(pasta);
    ScriptedInteraction ui;
    ui.type(tipo).type(QStringLiteral("N"));
    ArquivosExternos externos(BancoAno(), ContextoRotinas::atual(), pasta);
    m.escrito = externos.gerarMscCsv();
    m.mensagens = ui.messages();
    m.arquivo = pasta + (tipo == u"2" ? QStringLiteral("/SiconfiMSC_Encerramento_") : QStringLiteral("/SiconfiMSC_")) +
                ctx().CompetenciaAtual + QStringLiteral(".csv");
}

// The context the chain's hooks run in: the year's exercise at December,
// its units and the hooks of the journal and the MSC files.
void contextoCadeia(Cadeia& c)
{
    ContextoTrabalho& w = ctx();
    w.AnoExercicio = QString::number(c.ano);
    w.CompetenciaAtual = QStringLiteral("12%1").arg(c.ano);
    w.CpfOperador = kCpf;
    w.UnidadeGestora = BancoAno().value(QStringLiteral("select min(UND_GESTORA) from TBEMPRESA")).asString();
    c.listaUnidades = unidadesGestoras(BancoAno());
    c.unidades = respostaUnidades(c.listaUnidades);
    registrarLancamentosContabeis(BancoAno());
    registrarArquivosMSC(BancoAno());
}

// The chain on the open year: the journal, the monthly update, the
// statements, the MSC files, Anexo I and the banks' cash.
void correrCadeia(Cadeia& c)
{
    const int ano = c.ano;
    ContextoTrabalho& w = ctx();
    // The journal, under the lock, as the outside-files page rebuilds it.
    executarComPlanoContasTravado(BancoAno(), kMsgSemPermissaoLancamentos,
                                  [&c] { c.respostaDiario = escritoresContabeis().GerarLancamentosContabeis(); });
    {
        // "Atualizar" with the incorporations, as for the annual statements.
        ScriptedInteraction ui;
        c.atualizacaoConcluida = atualizacao::AtualizarTotaisMensais(
            atualizacao::ComIncorporacoes, [&c](const QString& l) { c.logAtualizacao << l; }, {});
        c.mensagensAtualizacao = ui.messages();
    }
    const Demonstracoes todas = demonstracoes(BancoAno(), ano, c.unidades);
    c.balancete = todas.balancete;
    c.mcasp = todas.mcasp;
    c.mensagensMcasp = todas.mensagensMcasp;
    gerarMsc(c, c.dezembro, QStringLiteral("1"));
    gerarMsc(c, c.encerramento, QStringLiteral("2"));

    // Anexo I of the last bimester, as the emission runs it.
    try {
        BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"), {{"f", w.CompetenciaAtual}});
        const ContextoAnexo contexto = contextoAnexoAtual(BancoAno());
        const EdicaoRREO e = *edicaoDaCompetencia(w.CompetenciaAtual);
        for (int r : {kRelatorioAnexoIReceita, kRelatorioAnexoIDespesa})
            (*construtorAnexoRREO(r, e))(BancoAno(), contexto, e);
    } catch (const std::exception& e) {
        c.falhaAnexoI = QString::fromUtf8(e.what());
    }

    {
        const auto financeiro = db::sharedModule<TdmRelFinanceiro>(BancoAno());
        db::Query q(BancoAno());
        q.setSql(QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA = '1' order by CODIGO"));
        q.open();
        std::vector<int> contas;
        for (; !q.eof(); q.next())
            contas.push_back(q.field(0).asInt());
        for (int conta : contas) {
            const Currency inicio = CalcularSaldoConta(conta, QStringLiteral("01/01/%1").arg(ano), QStringLiteral("N"),
                                                       QStringLiteral("N"));
            const Currency fim = CalcularSaldoConta(conta, QStringLiteral("01/01/%1").arg(ano + 1), QStringLiteral("N"),
                                                    QStringLiteral("N"));
            c.tesouraria[conta] = {inicio, fim};
            c.caixaInicial += inicio;
            c.caixaFinal += fim;
        }
    }
}

// What the chain answered, kept beside its database so that another test
// process reads it instead of running the chain again: the hooks' answers,
// the MSC files (their names under the chain's folder and their contents)
// and the banks' cash.
void gravarResultado(const Cadeia& c, const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("resultado da cadeia: " + arquivo.toStdString());
    QDataStream d(&f);
    d << c.respostaDiario << c.logAtualizacao << c.mensagensAtualizacao << c.atualizacaoConcluida << int(c.balancete)
      << int(c.mcasp) << c.mensagensMcasp << c.falhaAnexoI;
    for (const Cadeia::Msc* m : {&c.dezembro, &c.encerramento}) {
        QFile msc(m->arquivo);
        d << m->arquivo.mid(c.pasta.size()) << m->escrito << m->mensagens
          << (msc.open(QIODevice::ReadOnly) ? msc.readAll() : QByteArray());
    }
    d << qint32(c.tesouraria.size());
    for (const auto& [conta, saldos] : c.tesouraria)
        d << qint32(conta) << qint64(saldos.first.cents()) << qint64(saldos.second.cents());
    d << qint64(c.caixaInicial.cents()) << qint64(c.caixaFinal.cents());
}

void lerResultado(Cadeia& c, const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("resultado da cadeia: " + arquivo.toStdString());
    QDataStream d(&f);
    int balancete = 0, mcasp = 0;
    d >> c.respostaDiario >> c.logAtualizacao >> c.mensagensAtualizacao >> c.atualizacaoConcluida >> balancete >>
        mcasp >> c.mensagensMcasp >> c.falhaAnexoI;
    c.balancete = SituacaoAtualizacaoBalancete(balancete);
    c.mcasp = SituacaoAtualizacaoMCASP(mcasp);
    for (Cadeia::Msc* m : {&c.dezembro, &c.encerramento}) {
        QString relativo;
        QByteArray conteudo;
        d >> relativo >> m->escrito >> m->mensagens >> conteudo;
        m->arquivo = c.pasta + relativo;
        QDir().mkpath(QFileInfo(m->arquivo).absolutePath());
        QFile msc(m->arquivo);
        if (m->escrito && msc.open(QIODevice::WriteOnly | QIODevice::Truncate))
            msc.write(conteudo);
    }
    qint32 contas = 0;
    d >> contas;
    c.tesouraria.clear();
    for (qint32 i = 0; i < contas; ++i) {
        qint32 conta = 0;
        qint64 inicio = 0, fim = 0;
        d >> conta >> inicio >> fim;
        c.tesouraria[conta] = {Currency::fromCents(inicio), Currency::fromCents(fim)};
    }
    qint64 inicial = 0, final = 0;
    d >> inicial >> final;
    c.caixaInicial = Currency::fromCents(inicial);
    c.caixaFinal = Currency::fromCents(final);
    if (d.status() != QDataStream::Ok)
        throw std::runtime_error("resultado da cadeia ilegível: " + arquivo.toStdString());
}

// The chain of a year of `ano` and `semente`, `plantar` applied to it first,
// written under `pasta`. Unplanted, its database and answers are kept once
// made (abrirBancoGuardado): every case of an edition reads the same run.
std::unique_ptr<Cadeia> rodarCadeia(int ano, std::uint64_t semente, const QString& pasta, const Plantio& plantar = {})
{
    auto slot = std::make_unique<Cadeia>();
    Cadeia& c = *slot;
    c.ano = ano;
    c.semente = semente;
    c.pasta = gPasta->path() + pasta;
    const QString dir = c.pasta + QStringLiteral("/Dados/01/%1").arg(ano);
    QDir().mkpath(dir);
    c.caminho = dir + QStringLiteral("/DBKVEL.FDB");
    if (BancoAno().connected())
        BancoAno().disconnect();
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(semente);
    p.ano = ano;
    p.receitasFiscais = true;
    const auto correr = [&] {
        abrirAnoGerado(BancoAno(), c.caminho, p);
        if (plantar)
            plantar(BancoAno());
        contextoCadeia(c);
        correrCadeia(c);
    };
    if (plantar) {
        correr();
    } else {
        const QString resultado = QStringLiteral(".cadeia");
        bool correu = false;
        abrirBancoGuardado(BancoAno(), c.caminho, QStringLiteral("cadeia-contabil/%1/%2").arg(ano).arg(semente),
                           [&] {
                               correr();
                               correu = true;
                               gravarResultado(c, c.caminho + resultado);
                           },
                           {resultado});
        if (!correu)
            contextoCadeia(c);
        lerResultado(c, c.caminho + resultado);
        QFile::remove(c.caminho + resultado);
    }
    BancoAno().disconnect();
    c.banco = std::make_unique<db::Database>();
    c.banco->connect(db::Database::connectionText(QString(), c.caminho));
    return slot;
}

// The statements of each unit alone, run once on the chain's database when
// a case asks; the whole body's are then run again, as the other cases read
// them.
const std::map<QString, Cadeia::Unidade>& porUnidade(Cadeia& c)
{
    if (!c.porUnidade.empty())
        return c.porUnidade;
    for (const QString& u : c.listaUnidades) {
        const Demonstracoes d = demonstracoes(*c.banco, c.ano, respostaUnidades({u}));
        Cadeia::Unidade& r = c.porUnidade[u];
        const auto bp = relatorioDe(*c.banco, kRelatorioBalancoPatrimonial);
        const auto dvp = relatorioDe(*c.banco, kRelatorioVariacoesPatrimoniais);
        const auto valor = [](const std::vector<LinhaRel>& ls, const char* chave) {
            const LinhaRel* l = achar(ls, QString::fromLatin1(chave));
            return l ? l->v[0] : Currency();
        };
        r.comBP = d.mcasp == SituacaoAtualizacaoMCASP::Atualizado && achar(bp, QStringLiteral("TOTAL_AT"));
        r.caixaBP = valor(bp, "111");
        r.concedidas = valor(dvp, "350000000");
        r.recebidas = valor(dvp, "450000000");
    }
    demonstracoes(*c.banco, c.ano, c.unidades);
    return c.porUnidade;
}

// The chain of one edition and seed, run once and kept for its cases.
Cadeia& cadeia(int ano, std::uint64_t semente)
{
    auto& slot = gCadeias[{ano, semente}];
    if (!slot)
        slot = rodarCadeia(ano, semente, QStringLiteral("semente%1").arg(semente));
    return *slot;
}

// A statement row by its key, or none.
const LinhaRel* achar(const std::vector<LinhaRel>& ls, const QString& chave)
{
    for (const LinhaRel& l : ls)
        if (l.chave == chave)
            return &l;
    return nullptr;
}

std::vector<LinhaRel> relatorioDe(db::Database& b, int r, const QString& operador)
{
    db::Query q(b);
    q.setSql(QStringLiteral("select SEQUENCIA, REFERENCIA1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05, VALOR06, "
                            "VALOR07, VALOR08 from TBREL_CONTABIL where RELATORIO = :r %1 order by TIPO, SEQUENCIA")
                 .arg(operador.isEmpty() ? QString() : QStringLiteral("and OPERADOR = :o")));
    q.bind(QStringLiteral("r"), r);
    if (!operador.isEmpty())
        q.bind(QStringLiteral("o"), operador);
    q.open();
    std::vector<LinhaRel> ls;
    for (; !q.eof(); q.next()) {
        LinhaRel l;
        l.sequencia = q.field(0).asInt();
        l.chave = q.field(1).asString().trimmed();
        for (int k = 0; k < 8; ++k)
            l.v[std::size_t(k)] = q.field(2 + k).asCurrency();
        ls.push_back(l);
    }
    return ls;
}

QString dinheiro(Currency v)
{
    return v.format();
}

// The year's budget receipts net of reversals, deductions subtracted
// (a deduction's reversal adds back), per revenue code: every row of
// the treasury, whatever its code.
std::map<QString, Currency> receitasPorCodigo(db::Database& b, bool soReceitaPropria)
{
    db::Query q(b);
    q.setSql(QStringLiteral(R"(
select trim(CODRECEITA),
       sum(case when (TPLANCAMENTO = 1 and TIPO_LAN_REC = 1) or (TPLANCAMENTO <> 1 and TIPO_LAN_REC > 1) then VALOR
                else -VALOR end)
  from TBCAIXA where RD = 1 and OE = 1 %1 group by 1)")
                 .arg(soReceitaPropria ? QStringLiteral("and TIPO_LAN_REC = 1") : QString()));
    q.open();
    std::map<QString, Currency> r;
    for (; !q.eof(); q.next())
        r[q.field(0).asString()] = q.field(1).asCurrency();
    return r;
}
// The receipts' amounts the journal debits to their bank account (a
// reversal's credit subtracted), per revenue code. The other side is the
// rule's: a VPA, or the liability of a credit operation, the asset a
// sale or a loan repayment gives.
std::map<QString, Currency> receitasNoBanco(db::Database& b)
{
    db::Query q(b);
    q.setSql(QStringLiteral(R"(
select l.HISTORICO, sum(case when l.DC = 1 then l.VALOR else -l.VALOR end)
  from TBLANCONTABIL l join TBPCONTAS p on p.CODIGO = l.PCONTAS and p.CONTABIL_PCASP = l.CONTABIL
 where p.TIPOCONTA = '1' and (l.HISTORICO starting with :r or l.HISTORICO starting with :e)
 group by l.HISTORICO)"));
    q.bind(QStringLiteral("r"), QStringLiteral("Receita Orçamentária Arrecadada "));
    q.bind(QStringLiteral("e"), QStringLiteral("Estorno da Receita Orçamentária Arrecadada "));
    q.open();
    std::map<QString, Currency> r;
    for (; !q.eof(); q.next())
        r[q.field(0).asString().trimmed().section(u' ', -1)] += q.field(1).asCurrency();
    return r;
}
QString codigoStn(db::Database& b, const QString& codigo)
{
    return b
        .value(QStringLiteral("select CODIGOSTN from TBRECEITA where CODIGO = :c and VERSAO = :v"),
               {{"c", codigo}, {"v", ctx().VersaoReceita}})
        .asString()
        .trimmed();
}
// The receipts the journal leaves off their bank: "code (STN):
// collected, in the bank".
QStringList receitasDescobertas(db::Database& b)
{
    const auto diario = receitasNoBanco(b);
    QStringList r;
    Currency total;
    for (const auto& [codigo, valor] : receitasPorCodigo(b, true)) {
        const auto it = diario.find(codigo);
        const Currency comPar = it == diario.end() ? Currency() : it->second;
        if (comPar != valor) {
            r << QStringLiteral("%1 (STN %2): arrecadado %3, no banco %4")
                     .arg(codigo, codigoStn(b, codigo), valor.format(), comPar.format());
            total += valor - comPar;
        }
    }
    if (!r.isEmpty())
        r << QStringLiteral("total fora do banco: %1").arg(total.format());
    return r;
}
// The cash every statement closes with beside the treasury's: the DFC's
// opening, closing and net flow, the BP's cash and equivalents, the BF's
// balances from and to the next exercise; the program's own bank balances
// too. One line per miss.
QStringList caixaDasDemonstracoes(Cadeia& c)
{
    db::Database& b = *c.banco;
    const Currency inicial = caixaDaTesouraria(b, QDate(c.ano, 1, 1));
    const Currency final = caixaDaTesouraria(b, QDate(c.ano + 1, 1, 1));
    QStringList falhas;
    auto comparar = [&](const QString& oQue, const LinhaRel* l, int coluna, Currency esperado) {
        if (!l)
            falhas << oQue + QStringLiteral(": linha ausente");
        else if (l->v[std::size_t(coluna)] != esperado)
            falhas << QStringLiteral("%1 %2, tesouraria %3, diferença %4")
                          .arg(oQue, dinheiro(l->v[std::size_t(coluna)]), dinheiro(esperado),
                               dinheiro(l->v[std::size_t(coluna)] - esperado));
    };
    const auto dfc = relatorioDe(b, kRelatorioFluxosCaixa);
    auto seq = [&](int n) -> const LinhaRel* {
        for (const LinhaRel& l : dfc)
            if (l.sequencia == n)
                return &l;
        return nullptr;
    };
    comparar(QStringLiteral("DFC caixa inicial"), seq(43), 0, inicial);
    comparar(QStringLiteral("DFC caixa final"), seq(44), 0, final);
    comparar(QStringLiteral("DFC fluxo líquido"), seq(40), 0, final - inicial);
    const auto bp = relatorioDe(b, kRelatorioBalancoPatrimonial);
    comparar(QStringLiteral("BP caixa e equivalentes"), achar(bp, QStringLiteral("111")), 0, final);
    const auto bf = relatorioDe(b, kRelatorioBalancoFinanceiro);
    comparar(QStringLiteral("BF saldo do exercício anterior"), achar(bf, QStringLiteral("SALDO A-S")), 0, inicial);
    comparar(QStringLiteral("BF saldo para o exercício seguinte"), achar(bf, QStringLiteral("SALDO A-S")), 2, final);
    if (c.caixaInicial != inicial || c.caixaFinal != final)
        falhas << QStringLiteral("saldos bancários do programa %1 a %2, tesouraria %3 a %4")
                      .arg(dinheiro(c.caixaInicial), dinheiro(c.caixaFinal), dinheiro(inicial), dinheiro(final));
    return falhas;
}

// The FR items of both MSC files that name a fonte the year does not have,
// and the balances by account and FR (exercise digit and fonte) that differ
// from the journal's.
QStringList fontesForaDaMsc(Cadeia& c)
{
    std::set<QString> doAno;
    db::Query q(*c.banco);
    q.setSql(QStringLiteral("select distinct CODIGO from TBFONTE"));
    q.open();
    for (; !q.eof(); q.next())
        doAno.insert(q.field(0).asString().trimmed());
    QStringList falhas;
    for (const Cadeia::Msc* m : {&c.dezembro, &c.encerramento}) {
        if (!m->escrito) {
            falhas << QStringLiteral("%1 não escrito").arg(m->arquivo);
            continue;
        }
        const auto fontes = fontesDoArquivoMSC(m->arquivo);
        if (fontes.empty())
            falhas << QStringLiteral("%1 sem FR").arg(m->arquivo);
        for (const auto& [fr, linhas] : fontes)
            if (!doAno.count(fr.mid(1)))
                falhas << QStringLiteral("%1: FR da fonte '%2', que o ano não tem, em %3 linhas")
                              .arg(m->arquivo, fr.mid(1))
                              .arg(linhas);
        const bool mensal = m == &c.dezembro;
        const QString linhasDoArquivo =
            mensal ? QStringLiteral("MMAA <= :c and TPMOVIMENTO < 3") : QStringLiteral("TPMOVIMENTO <= 3");
        const db::Params competencia =
            mensal ? db::Params{{"c", QFileInfo(m->arquivo).completeBaseName().right(6)}} : db::Params{};
        for (const QString& f : frDiferentesDoDiario(m->arquivo, *c.banco, linhasDoArquivo, competencia))
            falhas << m->arquivo + QStringLiteral(": ") + f;
    }
    return falhas;
}

// The receipts the journal leaves off their bank, and the rebuild's own
// refusal or list of them.
QStringList receitasForaDoBanco(Cadeia& c)
{
    QStringList falhas = receitasDescobertas(*c.banco);
    for (const QString& m : {kMsgErrosGeracaoLancamentos, kMsgReceitasSemBancoVpa})
        if (c.respostaDiario.contains(m))
            falhas << c.respostaDiario;
    return falhas;
}

// The year's opening carries one balance per bank account and work group
// (the closing of the year before): an account opened twice would count
// its cash twice in every statement.
QStringList aberturasRepetidas(Cadeia& c)
{
    db::Query q(*c.banco);
    // The converter account stands against each balance the year opens
    // (banks, restos, debts, receivables), by fonte: only the banks open once.
    q.setSql(QStringLiteral("select c.CODCONTA, c.TPLANCAMENTO, count(*), sum(c.VALOR) from TBCAIXA c "
                            "join TBPCONTAS p on p.CODIGO = c.CODCONTA and p.TIPOCONTA = '1' "
                            "where c.RD = 0 and c.OE = 0 group by 1, 2 having count(*) > 1"));
    q.open();
    QStringList falhas;
    for (; !q.eof(); q.next())
        falhas << QStringLiteral("conta %1 do grupo %2 aberta %3 vezes, somando %4")
                      .arg(q.field(0).asString(), q.field(1).asString())
                      .arg(q.field(2).asInteger())
                      .arg(dinheiro(q.field(3).asCurrency()));
    if (c.banco
            ->value(QStringLiteral("select count(*) from TBCAIXA c join TBPCONTAS p on p.CODIGO = c.CODCONTA and "
                                   "p.TIPOCONTA = '1' where c.RD = 0 and c.OE = 0"))
            .asInteger() == 0)
        falhas << QStringLiteral("nenhuma abertura de conta bancária");
    return falhas;
}

// The collection of dívida ativa and of its fines and interest (the tax
// codes whose nature in the program's revenue edition is of dívida ativa:
// eighth digit 3, or 4 for its fines and interest) settles the receivable the
// debt was inscribed in: per code, the journal lines of its receipts and
// reversals credit the short- and long-term credits (112, 121) by what the
// treasury collected, and no VPA. One line per miss.
QStringList cobrancaForaDoCredito(Cadeia& c)
{
    db::Database& b = *c.banco;
    db::Query q(b);
    q.setSql(QStringLiteral(R"(
select trim(c.CODRECEITA), sum(case when c.TPLANCAMENTO = 1 then c.VALOR else -c.VALOR end)
  from TBCAIXA c join TBRECEITA r on r.CODIGO = c.CODRECEITA and r.VERSAO = :v
 where c.RD = 1 and c.OE = 1 and c.TIPO_LAN_REC = 1 and r.CODIGOSTN starting with '11'
   and substring(r.CODIGOSTN from 8 for 1) in ('3', '4')
 group by 1 order by 1)"));
    q.bind(QStringLiteral("v"), ctx().VersaoReceita.toInt());
    q.open();
    std::map<QString, Currency> arrecadado;
    for (; !q.eof(); q.next())
        arrecadado[q.field(0).asString()] = q.field(1).asCurrency();
    QStringList falhas;
    if (arrecadado.empty())
        falhas << QStringLiteral("nenhuma arrecadação de dívida ativa na tesouraria");
    const QString porClasse = QStringLiteral(R"(
select coalesce(sum(case when DC = 2 then VALOR else -VALOR end), 0) from TBLANCONTABIL
 where HISTORICO in (:r, :e) and (%1))");
    for (const auto& [codigo, valor] : arrecadado) {
        const db::Params p{{"r", QStringLiteral("Receita Orçamentária Arrecadada ") + codigo},
                           {"e", QStringLiteral("Estorno da Receita Orçamentária Arrecadada ") + codigo}};
        const Currency credito =
            b.value(porClasse.arg(QStringLiteral("CONTABIL starting with '112' or CONTABIL starting with '121'")), p)
                .asCurrency();
        const Currency vpa = b.value(porClasse.arg(QStringLiteral("CONTABIL starting with '4'")), p).asCurrency();
        if (credito != valor || vpa != Currency())
            falhas << QStringLiteral("%1 (STN %2): arrecadado %3, baixa do crédito %4, VPA %5")
                          .arg(codigo, codigoStn(b, codigo), dinheiro(valor), dinheiro(credito), dinheiro(vpa));
    }
    return falhas;
}

// The checks a planted fault must trip, by name.
struct Verificacao {
    const char* nome;
    QStringList (*verificar)(Cadeia&);
};
const Verificacao kVerificacoes[] = {
    {"caixa das demonstrações", caixaDasDemonstracoes}, {"fontes da MSC", fontesForaDaMsc},
    {"receitas no banco", receitasForaDoBanco},         {"uma abertura por conta", aberturasRepetidas},
    {"cobrança no crédito", cobrancaForaDoCredito},
};

QStringList verificar(Cadeia& c, const char* nome)
{
    for (const Verificacao& v : kVerificacoes)
        if (QLatin1String(v.nome) == QLatin1String(nome))
            return v.verificar(c);
    return {QStringLiteral("verificação desconhecida: ") + QString::fromUtf8(nome)};
}

class CadeiaContabil : public ::testing::TestWithParam<std::tuple<int, std::uint64_t>> {
protected:
    static void SetUpTestSuite()
    {
        ctx().iniciar();
        gPasta = std::make_unique<TempProgramFolder>();
    }
    static void TearDownTestSuite()
    {
        gCadeias.clear();
        if (BancoAno().connected())
            BancoAno().disconnect();
        gPasta.reset();
    }
    void SetUp() override
    {
        c_ = &cadeia(std::get<0>(GetParam()), std::get<1>(GetParam()));
        ASSERT_TRUE(c_->banco && c_->banco->connected());
    }

    db::Database& banco() { return *c_->banco; }
    Currency soma(const QString& sql, const db::Params& p = {}) { return banco().value(sql, p).asCurrency(); }
    std::vector<LinhaRel> relatorio(int r, const QString& operador = {}) { return relatorioDe(banco(), r, operador); }
    static const LinhaRel& linha(const std::vector<LinhaRel>& ls, const QString& chave)
    {
        for (const LinhaRel& l : ls)
            if (l.chave == chave)
                return l;
        static const LinhaRel vazia;
        ADD_FAILURE() << "linha ausente: " << chave.toStdString();
        return vazia;
    }
    static const LinhaRel& sequencia(const std::vector<LinhaRel>& ls, int s)
    {
        for (const LinhaRel& l : ls)
            if (l.sequencia == s)
                return l;
        static const LinhaRel vazia;
        ADD_FAILURE() << "sequência ausente: " << s;
        return vazia;
    }

    // The cash balances in the journal less the treasury's, grouped by the
    // account of the other side of the pair: where a difference comes from.
    std::string caixaPorContrapartida(int conta)
    {
        db::Query q(banco());
        q.setSql(QStringLiteral(R"(
select substring(k.CONTABIL from 1 for 5), substring(d.HISTORICO from 1 for 40),
       sum(case when d.DC = 1 then d.VALOR else -d.VALOR end)
  from TBLANCONTABIL d
  join TBLANCONTABIL k on k.DIARIO_FIN = d.DIARIO_FIN and k.PAR = d.PAR and k.MMAA = d.MMAA and k.DC <> d.DC
  join TBPCONTAS p on p.CODIGO = d.PCONTAS and p.CONTABIL_PCASP = d.CONTABIL
 where d.PCONTAS = :c
 group by 1, 2 order by 1, 2)"));
        q.bind(QStringLiteral("c"), conta);
        q.open();
        std::string s;
        for (; !q.eof(); q.next())
            s += "    " + q.field(0).asString().toStdString() + " " + q.field(1).asString().toStdString() + ": " +
                 q.field(2).asCurrency().format().toStdString() + "\n";
        return s;
    }

    // The treasury's rows under a condition by kind, entry or reversal and
    // DC (the cash counts a row by its DC).
    std::string linhasTesouraria(const QString& condicao, const db::Params& p = {})
    {
        db::Query q(banco());
        q.setSql(QStringLiteral("select RD, OE, coalesce(TIPO_LAN_REC, 0), TPLANCAMENTO, DC, count(*), sum(VALOR) "
                                "from TBCAIXA where %1 group by 1, 2, 3, 4, 5 order by 1, 2, 3, 4, 5")
                     .arg(condicao));
        q.bind(p);
        q.open();
        std::string s;
        for (; !q.eof(); q.next())
            s += QStringLiteral("    tesouraria: RD %1 OE %2 receita tipo %3, lançamento %4, DC '%5': %6 linhas, %7\n")
                     .arg(q.field(0).asInt())
                     .arg(q.field(1).asInt())
                     .arg(q.field(2).asInt())
                     .arg(q.field(3).asInt())
                     .arg(q.field(4).asString())
                     .arg(q.field(5).asInteger())
                     .arg(q.field(6).asCurrency().format())
                     .toStdString();
        return s;
    }

    // What sets the journal's cash apart from the treasury's, summed over
    // the bank accounts: the opening the journal holds, the receipts left
    // off their bank, and the budget revenue rows by kind and DC
    // (the treasury counts a row by its DC).
    std::string explicacaoCaixa()
    {
        const Currency aberturaDiario = soma(QStringLiteral(R"(
select sum(case when l.DC = 1 then l.VALOR else -l.VALOR end) from TBLANCONTABIL l
  join TBPCONTAS p on p.CODIGO = l.PCONTAS and p.CONTABIL_PCASP = l.CONTABIL
 where p.TIPOCONTA = '1' and l.MMAA starting with '00')"));
        std::string s = "  caixa inicial da tesouraria " + c_->caixaInicial.format().toStdString() +
                        ", abertura das contas bancárias no diário " + aberturaDiario.format().toStdString() + "\n";
        const QStringList descobertas = receitasDescobertas(banco());
        s += "  receitas fora do banco no diário: " +
             (descobertas.isEmpty() ? std::string("nenhuma") : descobertas.last().toStdString()) + "\n";
        // Reversals and deductions: the rows whose DC the cash reads twice.
        s += linhasTesouraria(QStringLiteral("RD in (1, 2) and (TPLANCAMENTO <> 1 or TIPO_LAN_REC > 1)"));
        return s;
    }

    Cadeia* c_ = nullptr;
};

std::string lista(const QStringList& l)
{
    return l.join(u'\n').toStdString();
}

} // namespace

TEST_P(CadeiaContabil, TheHooksRunWithoutFailure)
{
    EXPECT_FALSE(c_->respostaDiario.contains(kMsgErrosGeracaoLancamentos)) << c_->respostaDiario.toStdString();
    EXPECT_TRUE(c_->atualizacaoConcluida) << lista(c_->mensagensAtualizacao) << "\n" << lista(c_->logAtualizacao);
    // The update names what it could not post; the only such line allowed
    // is a commitment whose appropriation really is not in the budget (the
    // generated year keeps one, for the fiscal annexes).
    const QString semFicha = QStringLiteral("ERRO:.......... Ficha Orçamentária não localizada para o EMPENHO: ");
    for (const QString& l : c_->logAtualizacao) {
        if (!l.startsWith(QStringLiteral("ERRO")))
            continue;
        const bool semDotacao =
            l.startsWith(semFicha) &&
            banco().value(QStringLiteral("select count(*) from TBEMPENHO e where e.NEMP = :n and not exists (select 1 "
                                         "from TBLOADESPESAS d where d.ANOLOA = e.ANOLOA and d.ORGAO = e.ORGAO and "
                                         "d.FUNCAO = e.FUNCAO and d.SUBFUNCAO = e.SUBFUNCAO and d.PROGRAMA = "
                                         "e.PROGRAMA and d.ACAO = e.ACAO and d.NDESP = e.NDESP and d.FONTE = e.FONTE)"),
                          {{"n", l.mid(semFicha.size()).trimmed().toInt()}})
                    .asInteger() == 1;
        EXPECT_TRUE(semDotacao) << l.toStdString();
    }
    EXPECT_EQ(c_->balancete, SituacaoAtualizacaoBalancete::Atualizado);
    EXPECT_EQ(c_->mcasp, SituacaoAtualizacaoMCASP::Atualizado);
    EXPECT_EQ(c_->mensagensMcasp, QStringList{kMsgAtualizacaoConcluida});
    EXPECT_EQ(c_->falhaAnexoI, QString());
    EXPECT_GT(banco().value(QStringLiteral("select count(*) from TBREL_CONTABIL where RELATORIO = 899")).asInteger(),
              0);
}

TEST_P(CadeiaContabil, EveryReceiptReachesItsBank)
{
    // The rebuild's own list, as its hook shows it, and the same from the
    // journal and the treasury, per code with the amounts.
    EXPECT_FALSE(c_->respostaDiario.contains(kMsgReceitasSemBancoVpa)) << c_->respostaDiario.toStdString();
    const QStringList descobertas = receitasDescobertas(banco());
    EXPECT_TRUE(descobertas.isEmpty()) << lista(descobertas);
}

TEST_P(CadeiaContabil, NoJournalLineOnASummaryAccount)
{
    db::Query q(banco());
    q.setSql(QStringLiteral(R"(
select l.CONTABIL, coalesce(p.ESCRITURACAO, '?'), count(*), sum(l.VALOR),
       list(distinct substring(l.HISTORICO from 1 for 45), ' | ')
  from TBLANCONTABIL l left join TBCONTABIL_PCASP p on p.CODIGO = l.CONTABIL
 where p.CODIGO is null or p.ESCRITURACAO <> 'S'
 group by 1, 2 order by 1)"));
    q.open();
    QStringList contas;
    for (; !q.eof(); q.next())
        contas << QStringLiteral("%1 (escrituração %2): %3 linhas, %4 - %5")
                      .arg(q.field(0).asString(), q.field(1).asString())
                      .arg(q.field(2).asInteger())
                      .arg(q.field(3).asCurrency().format(), q.field(4).asString().left(300));
    EXPECT_TRUE(contas.isEmpty()) << lista(contas);
}

TEST_P(CadeiaContabil, EachBankAccountsJournalBalanceIsItsCashBalance)
{
    ASSERT_GT(c_->tesouraria.size(), 1u);
    db::Query q(banco());
    q.setSql(QStringLiteral(R"(
select p.CODIGO, p.CONTABIL_PCASP,
       (select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) from TBLANCONTABIL l
         where l.PCONTAS = p.CODIGO and l.CONTABIL = p.CONTABIL_PCASP),
       (select coalesce(sum(case when l.DC = 1 then l.VALOR else -l.VALOR end), 0) from TBLANCONTABIL l
         where l.PCONTAS = p.CODIGO and l.CONTABIL = p.CONTABIL_PCASP and l.MMAA starting with '00')
  from TBPCONTAS p where p.TIPOCONTA = '1' order by p.CODIGO)"));
    q.open();
    for (; !q.eof(); q.next()) {
        const int conta = q.field(0).asInt();
        const Currency diario = q.field(2).asCurrency(), aberturaDiario = q.field(3).asCurrency();
        const auto& [inicio, fim] = c_->tesouraria.at(conta);
        EXPECT_EQ(diario, fim) << "conta " << conta << " (" << q.field(1).asString().toStdString() << "): diário "
                               << diario.format().toStdString() << " (abertura "
                               << aberturaDiario.format().toStdString() << "), tesouraria "
                               << fim.format().toStdString() << " (abertura " << inicio.format().toStdString()
                               << "), diferença " << (diario - fim).format().toStdString()
                               << "; linhas de caixa por contrapartida:\n"
                               << caixaPorContrapartida(conta)
                               << linhasTesouraria(QStringLiteral("RD = 1 and OE = 1 and CODCONTA = :c"),
                                                   {{"c", conta}});
    }
}

TEST_P(CadeiaContabil, TheBalanceSheetBalances)
{
    const auto bp = relatorio(kRelatorioBalancoPatrimonial);
    ASSERT_FALSE(bp.empty());
    const LinhaRel& at = linha(bp, QStringLiteral("TOTAL_AT"));
    const LinhaRel& pa = linha(bp, QStringLiteral("TOTAL_PA"));
    EXPECT_GT(at.v[0], Currency());
    EXPECT_EQ(at.v[0], pa.v[0]) << "ativo " << at.v[0].format().toStdString() << ", passivo + PL "
                                << pa.v[0].format().toStdString() << " (circulante "
                                << linha(bp, QStringLiteral("TOTAL_PAC")).v[0].format().toStdString()
                                << ", não circulante "
                                << linha(bp, QStringLiteral("TOTAL_PANC")).v[0].format().toStdString() << ", PL "
                                << linha(bp, QStringLiteral("TOTAL_PAPL")).v[0].format().toStdString() << ")";
    // Cash and equivalents are not negative.
    EXPECT_GE(c_->caixaFinal, Currency());
}

TEST_P(CadeiaContabil, TheFinancialBalanceMeetsAndEndsWithTheYearEndCash)
{
    const auto bf = relatorio(kRelatorioBalancoFinanceiro);
    ASSERT_FALSE(bf.empty());
    const LinhaRel& total = linha(bf, QStringLiteral("TOTAL"));
    const LinhaRel& saldo = linha(bf, QStringLiteral("SALDO A-S"));
    EXPECT_EQ(total.v[0], total.v[2]) << "ingressos " << total.v[0].format().toStdString() << ", dispêndios "
                                      << total.v[2].format().toStdString() << ", diferença "
                                      << (total.v[0] - total.v[2]).format().toStdString();
    EXPECT_EQ(saldo.v[2], c_->caixaFinal)
        << "saldo para o exercício seguinte " << saldo.v[2].format().toStdString() << " (caixa e equivalentes "
        << linha(bf, QStringLiteral("SALDO CEC")).v[2].format().toStdString() << ", depósitos restituíveis "
        << linha(bf, QStringLiteral("SALDO DRVV")).v[2].format().toStdString() << "), caixa das contas bancárias "
        << c_->caixaFinal.format().toStdString() << "\n"
        << explicacaoCaixa();
    EXPECT_EQ(saldo.v[0], c_->caixaInicial) << "saldo do exercício anterior " << saldo.v[0].format().toStdString()
                                            << ", caixa inicial " << c_->caixaInicial.format().toStdString();
}

TEST_P(CadeiaContabil, TheCashFlowsExplainTheChangeInCash)
{
    const auto dfc = relatorio(kRelatorioFluxosCaixa);
    ASSERT_FALSE(dfc.empty());
    const Currency fluxo = sequencia(dfc, 40).v[0];
    EXPECT_EQ(fluxo, c_->caixaFinal - c_->caixaInicial)
        << "fluxo líquido " << fluxo.format().toStdString() << ", caixa final " << c_->caixaFinal.format().toStdString()
        << " - inicial " << c_->caixaInicial.format().toStdString() << " = "
        << (c_->caixaFinal - c_->caixaInicial).format().toStdString() << " (a DFC diz inicial "
        << sequencia(dfc, 43).v[0].format().toStdString() << ", final "
        << sequencia(dfc, 44).v[0].format().toStdString() << ")\n"
        << explicacaoCaixa();
}

TEST_P(CadeiaContabil, TheStatementsCloseWithTheTreasurysCash)
{
    const QStringList falhas = caixaDasDemonstracoes(*c_);
    EXPECT_TRUE(falhas.isEmpty()) << lista(falhas) << "\n" << explicacaoCaixa();
}

TEST_P(CadeiaContabil, EachBankAccountOpensOnce)
{
    const QStringList falhas = aberturasRepetidas(*c_);
    EXPECT_TRUE(falhas.isEmpty()) << lista(falhas);
}

TEST_P(CadeiaContabil, EveryMscFrNamesAFonteOfTheYear)
{
    const QStringList falhas = fontesForaDaMsc(*c_);
    EXPECT_TRUE(falhas.isEmpty()) << lista(falhas);
}

TEST_P(CadeiaContabil, DebtCollectionSettlesTheReceivableNotAVpa)
{
    const QStringList falhas = cobrancaForaDoCredito(*c_);
    EXPECT_TRUE(falhas.isEmpty()) << lista(falhas);
}

TEST_P(CadeiaContabil, TheDvpResultIsTheYearsVariations)
{
    const auto dvp = relatorio(kRelatorioVariacoesPatrimoniais);
    ASSERT_FALSE(dvp.empty());
    // The variations of the year's months, before any closing: credits less
    // debits of the VPA, debits less credits of the VPD.
    const QString meses = QStringLiteral("substring(MMAA from 1 for 2) between '01' and '12' and TPMOVIMENTO <> 3");
    const Currency vpa = soma(QStringLiteral("select sum(case when DC = 2 then VALOR else -VALOR end) from "
                                             "TBLANCONTABIL where CONTABIL starting with '4' and %1")
                                  .arg(meses));
    const Currency vpd = soma(QStringLiteral("select sum(case when DC = 1 then VALOR else -VALOR end) from "
                                             "TBLANCONTABIL where CONTABIL starting with '3' and %1")
                                  .arg(meses));
    EXPECT_GT(vpa, Currency());
    const LinhaRel& tvpa = linha(dvp, QStringLiteral("TVPA"));
    const LinhaRel& tvpd = linha(dvp, QStringLiteral("TVPD"));
    EXPECT_EQ(linha(dvp, QStringLiteral("RES_PATRIM")).v[0], vpa - vpd)
        << "DVP: VPA " << tvpa.v[0].format().toStdString() << " - VPD " << tvpd.v[0].format().toStdString()
        << "; diário dos meses: VPA " << vpa.format().toStdString() << " - VPD " << vpd.format().toStdString();
    EXPECT_EQ(tvpa.v[0], vpa);
    EXPECT_EQ(tvpd.v[0], vpd);
}

TEST_P(CadeiaContabil, TheBudgetBalanceIsTheMovementTablesAndAnexoI)
{
    const auto bo = relatorio(kRelatorioBalancoOrcamentario);
    ASSERT_FALSE(bo.empty());
    Currency arrecadado;
    for (const auto& [codigo, v] : receitasPorCodigo(banco(), false))
        arrecadado += v;
    const Currency empenhado = soma(QStringLiteral("select sum(VALOR) from TBEMPENHO")) -
                               soma(QStringLiteral("select sum(VALOR) from TBESTORNOEMP"));
    const Currency liquidado = soma(QStringLiteral("select sum(VALOR) from TBLIQUIDACAO")) -
                               soma(QStringLiteral("select sum(VALOR) from TBESTORNOLIQ"));
    const Currency pago =
        soma(QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO = 1")) -
        soma(QStringLiteral("select sum(VL_EMP) from TBCAIXA where RD = 2 and OE = 1 and TPLANCAMENTO <> 1"));
    EXPECT_GT(arrecadado, Currency());
    EXPECT_GT(pago, Currency());
    const LinhaRel& receita = linha(bo, QStringLiteral("TOTAL V"));
    const LinhaRel& despesa = linha(bo, QStringLiteral("TOTAL XIII"));
    EXPECT_EQ(receita.v[4], arrecadado) << "receita realizada do BO " << receita.v[4].format().toStdString()
                                        << ", arrecadado menos deduções " << arrecadado.format().toStdString()
                                        << ", diferença " << (receita.v[4] - arrecadado).format().toStdString();
    EXPECT_EQ(despesa.v[2], empenhado) << "empenhado";
    EXPECT_EQ(despesa.v[3], liquidado) << "liquidado";
    EXPECT_EQ(despesa.v[4], pago) << "pago";

    const auto receitaI = relatorio(kRelatorioAnexoIReceita, kCpf);
    const auto despesaI = relatorio(kRelatorioAnexoIDespesa, kCpf);
    ASSERT_FALSE(receitaI.empty());
    ASSERT_FALSE(despesaI.empty());
    const LinhaRel& v = linha(receitaI, QStringLiteral("V"));
    const LinhaRel& xii = linha(despesaI, QStringLiteral("XII"));
    EXPECT_EQ(v.v[4], receita.v[4]) << "Anexo I receita realizada até o bimestre";
    EXPECT_EQ(v.v[0], receita.v[1]) << "Anexo I previsão inicial";
    EXPECT_EQ(xii.v[0], despesa.v[0]) << "Anexo I dotação inicial";
    EXPECT_EQ(xii.v[1], despesa.v[1]) << "Anexo I dotação atualizada";
    EXPECT_EQ(xii.v[3], despesa.v[2]) << "Anexo I empenhado até o bimestre";
    EXPECT_EQ(xii.v[5], despesa.v[3]) << "Anexo I liquidado até o bimestre";
    EXPECT_EQ(xii.v[6], despesa.v[4]) << "Anexo I pago até o bimestre";
}

// Each unit's balance sheet alone holds the cash of its own bank accounts
// (the whole body's is checked with the other statements above).
TEST_P(CadeiaContabil, EachUnitsBalanceSheetCashIsItsBanks)
{
    ASSERT_GT(porUnidade(*c_).size(), 2u);
    for (const auto& [unidade, r] : porUnidade(*c_)) {
        SCOPED_TRACE(unidade.toStdString());
        EXPECT_TRUE(r.comBP);
        EXPECT_EQ(r.caixaBP,
                  caixaDaTesouraria(banco(), QDate(c_->ano + 1, 1, 1), kBancosDaUnidade, {{"unidade", unidade}}));
    }
}

// The monthly shares as the units book them: each unit's DVP holds its
// transfers granted and received as its own journal lines do; the executive
// grants what the other units receive, and the chamber receives what its
// bank was given by transfer.
TEST_P(CadeiaContabil, EachUnitsDvpHoldsItsTransfersGrantedAndReceived)
{
    const QString variacoes = QStringLiteral(R"(
select coalesce(sum(case when DC = %1 then VALOR else -VALOR end), 0) from TBLANCONTABIL
 where CONTABIL starting with :classe and substring(MMAA from 1 for 2) between '01' and '12'
   and TPMOVIMENTO <> 3 and UND_GESTORA %2)");
    const auto doDiario = [&](const char* classe, const QString& unidade, bool outras = false) {
        return soma(variacoes.arg(QLatin1String(*classe == '3' ? "1" : "2"),
                                  outras ? QStringLiteral("<> :u") : QStringLiteral("= :u")),
                    {{"classe", QString::fromLatin1(classe)}, {"u", unidade}});
    };
    for (const auto& [unidade, r] : porUnidade(*c_)) {
        SCOPED_TRACE(unidade.toStdString());
        EXPECT_EQ(r.concedidas, doDiario("35", unidade));
        EXPECT_EQ(r.recebidas, doDiario("45", unidade));
    }
    const QString executivo = QStringLiteral("201001"), camara = QStringLiteral("101001");
    ASSERT_TRUE(porUnidade(*c_).count(executivo) && porUnidade(*c_).count(camara));
    // Within the body (3.5.1.1 and 4.5.1.1: the other 4.5 are the Union's
    // and the state's transfers to the city).
    const Currency concedidas = doDiario("3511", executivo);
    EXPECT_GT(concedidas, Currency());
    EXPECT_EQ(concedidas, doDiario("4511", executivo, true));
    // What the chamber's banks were given by a transfer-received account.
    const Currency naCamara = soma(QStringLiteral(R"(
select coalesce(sum(iif(c.TPLANCAMENTO = 1, c.VALOR, -c.VALOR)), 0) from TBCAIXA c
  join TBPCONTAS g on g.CODIGO = c.CODCONTA join TBPCONTAS k on k.CODIGO = c.CHAVE
 where c.RD = 3 and g.CONTABIL_PCASP starting with '45' and k.TIPOCONTA = '1'
   and )") + kBancosDaUnidade.arg(QStringLiteral("k")),
                                   {{"unidade", camara}});
    EXPECT_GT(naCamara, Currency());
    EXPECT_EQ(porUnidade(*c_).at(camara).recebidas, naCamara);
}

// The Balanço Financeiro's cash of each power, opening and closing, is what
// the bank accounts of that power's work groups hold.
TEST_P(CadeiaContabil, EachPowersFinancialBalanceCashIsItsBanks)
{
    const auto bf = relatorio(kRelatorioBalancoFinanceiro);
    for (const auto& [chave, bancos] :
         {std::pair{"SD LEGISLA", kBancosDoLegislativo}, std::pair{"SD EXCUTIV", kBancosDoExecutivo}}) {
        SCOPED_TRACE(chave);
        const LinhaRel& l = linha(bf, QString::fromLatin1(chave));
        const Currency fim = caixaDaTesouraria(banco(), QDate(c_->ano + 1, 1, 1), bancos);
        EXPECT_GT(fim, Currency());
        EXPECT_EQ(l.v[0], caixaDaTesouraria(banco(), QDate(c_->ano, 1, 1), bancos));
        EXPECT_EQ(l.v[2], fim);
    }
}

TEST_P(CadeiaContabil, TheMscFilesAreWrittenInTheFederalLayout)
{
    for (const Cadeia::Msc* m : {&c_->dezembro, &c_->encerramento}) {
        SCOPED_TRACE(m->arquivo.toStdString());
        EXPECT_TRUE(m->escrito) << lista(m->mensagens);
        if (!m->escrito)
            continue;
        // Each kind of problem once, with how many lines have it.
        std::map<QString, int> tipos;
        for (const QString& p : verificarArquivoMSC(m->arquivo))
            ++tipos[p.section(QStringLiteral("): "), -1)];
        QStringList problemas;
        for (const auto& [tipo, n] : tipos)
            problemas << QStringLiteral("%1 (%2 vezes)").arg(tipo).arg(n);
        EXPECT_TRUE(problemas.isEmpty()) << lista(problemas);
        EXPECT_GT(linhasArquivo(m->arquivo, true).size(), 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Edicoes, CadeiaContabil,
                         ::testing::Combine(::testing::Values(2018, 2019, 2020, 2021),
                                            ::testing::Values(std::uint64_t(7), std::uint64_t(3))),
                         [](const ::testing::TestParamInfo<std::tuple<int, std::uint64_t>>& i) {
                             return std::to_string(std::get<0>(i.param)) + "_semente" +
                                    std::to_string(std::get<1>(i.param));
                         });

// A fault planted in a copy of the 2021 year before the chain runs makes the
// named checks fail (they pass on the same year unplanted, above).
class CadeiaPlantada : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ctx().iniciar();
        gPasta = std::make_unique<TempProgramFolder>();
    }
    static void TearDownTestSuite()
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        gPasta.reset();
    }
};

TEST_F(CadeiaPlantada, EachFaultFailsANamedCheck)
{
    const struct {
        const char* falha;
        QString sql;
        std::vector<const char*> verificacoes;
    } casos[] = {
        // The IPTU receipts (STN 1118011101) lose every rule of their code
        // (those of the taxes and of the patrimony taxes with it), the pair
        // that debits their bank among them.
        {"regras da receita do IPTU removidas",
         QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO = 2 and REFERENCIA <> '0000000000' and "
                        "'1118011101' starting with trim(REFERENCIA)"),
         {"receitas no banco", "caixa das demonstrações"}},
        {"pagamento extraorçamentário de uma fonte que o ano não tem",
         QStringLiteral("update TBCAIXA set TPPAGO = '998' where ID = (select min(ID) from TBCAIXA where RD = 2 and "
                        "OE = 2 and NEMP_RP is null and TPLANCAMENTO = 1)"),
         {"fontes da MSC"}},
        {"abertura de uma conta bancária em dobro",
         QStringLiteral(
             "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, DC, HISTORICO, "
             "RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, FT_EXERCICIO, FORNECEDOR, ATRIBUTO_SF_DEB, ATRIBUTO_SF_CRED, "
             "DETALHE_FT, ID) "
             "select (select max(CODIGO) + 1 from TBCAIXA), CHAVE, CODCONTA, TPLANCAMENTO, DATAMOV, VALOR, RD, OE, DC, "
             "HISTORICO, RETENCAO, TPPAGO, MMAA, DATACAD, OPERADOR, FT_EXERCICIO, FORNECEDOR, ATRIBUTO_SF_DEB, "
             "ATRIBUTO_SF_CRED, DETALHE_FT, (select max(ID) + 1 from TBCAIXA) "
             "from TBCAIXA where ID = (select min(ID) from TBCAIXA where RD = 0 and OE = 0)"),
         {"uma abertura por conta"}},
        // Without the pairs of the 2018-2021 dívida-ativa natures of IPTU and
        // ISS their collection falls back to the tax's own rule: a new VPA,
        // the receivable left open.
        {"pares da dívida ativa do IPTU e do ISS removidos",
         QStringLiteral("delete from TBEVENTO_CONTABIL where EVENTO = 2 and REFERENCIA in ('11180113', '11180114', "
                        "'11180233', '11180234')"),
         {"cobrança no crédito"}},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.falha);
        const auto cadeia = rodarCadeia(2021, 7, QStringLiteral("plantada%1").arg(++n),
                                        [&](db::Database& b) { ASSERT_GT(b.execute(c.sql), 0); });
        for (const char* nome : c.verificacoes)
            EXPECT_FALSE(verificar(*cadeia, nome).isEmpty()) << nome << " passou com a falha plantada";
    }
}

} // namespace tavrin::test
