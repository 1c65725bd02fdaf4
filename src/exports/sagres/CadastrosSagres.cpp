// The register and relation files of the capture: the unit's bank accounts
// and their paying sources, the creditors, the ordering officers, the
// payroll groups, the extra-budget codes of 2018 and the commitments'
// works, procurements and kinds of target. The court joins the movement
// files on them, so each file says only what it names: no line for a
// relation that is missing.
#include "exports/sagres/GeradorSagres.h"

#include "db/Query.h"
#include "exports/sagres/ContadoresSagres.h"
#include "exports/sagres/LayoutsSagres.h"
#include "shell/SelecaoUnidade.h"

#include <set>

namespace tavrin {

namespace {

// %1: the day's registration (from 2019) or the competência's (2018).
const QString kSqlCadastroContas = QStringLiteral(R"(
select p.CONTA, p.CA, p.BANCO, p.AGENCIA, p.DESCRICAO, p.TIPO_CC
  from TBPCONTAS p
 where p.TIPOCONTA = '1' and p.CONTA is not null %1
   and p.GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                   QStringLiteral(R"(
 order by p.CODIGO)");

// Each paying source with its account, the sources of one account together.
const QString kSqlFontesPagadoras = QStringLiteral(R"(
select p.CONTA, p.AGENCIA, p.BANCO, p.TIPO_CC, t.TPPAGO
  from TBTPPAGO t
  join TBPCONTAS p on p.CODIGO = t.PCONTAS
 where p.TIPOCONTA = '1' and p.CONTA is not null and p.CA = '1' %1
   and p.GRUPO_CONTA in )") + gruposContaDaUnidade() +
                                    QStringLiteral(R"(
 order by p.CONTABIL_PCASP, p.CONTA, p.CODIGO, t.TPPAGO)");

// Every creditor of the year, whatever unit committed to it.
const QString kSqlFornecedores = QStringLiteral(R"(
select f.CPFCNPJ, f.NOME, f.TIPOCREDOR
  from TBFORNEC f
 where 1 = 1 %1
 order by f.CODIGO)");

const QString kSqlGestor =
    QStringLiteral("select first 1 GESTOR, CPF_GESTOR from TBEMPRESA where UND_GESTORA = :unidade");

const QString kSqlOrdenadores = QStringLiteral(R"(
select o.CPF, o.RESPONSAVEL
  from TBORGAO o
 where o.ORDENADOR = 'S' and o.UND_GESTORA = :unidade %1
 order by o.CODIGO)");

const QString kSqlGruposFolha = QStringLiteral(R"(
select g.CODIGO, g.DESCRICAO
  from TBGRUPOFOLHA g
 where g.UND_GESTORA = :unidade %1
 order by g.CODIGO)");

// The work must be registered and marked to be reported.
const QString kSqlEmpenhoObra = QStringLiteral(R"(
select e.ORGAO, e.NEMP, o.UND_GESTORA UND_GESTORA_OBRA, e.NUMEROOBRA
  from TBEMPENHO e
  join TBOBRA o on o.NUMERO = e.NUMEROOBRA
 where e.MMAA = :competencia and o.GERAR_INFO = 'S'
   and e.ORGAO in )") + orgaosDaUnidade() +
                                QStringLiteral(R"(
 order by e.NEMP)");

// A blank procurement number is no procurement, as in the commitment file.
const QString kSqlEmpenhoLicitacao = QStringLiteral(R"(
select e.ORGAO, e.NEMP, e.UND_GESTORA_LICI, e.NUMEROLICI, e.TPLICI
  from TBEMPENHO e
 where e.MMAA = :competencia and trim(e.NUMEROLICI) <> ''
   and e.ORGAO in )") + orgaosDaUnidade() +
                                     QStringLiteral(R"(
 order by e.NEMP)");

// Up to the competência by year and month.
const QString kSqlEmpenhoTipoMeta = QStringLiteral(R"(
select e.ORGAO, e.ANOLOA, e.NEMP, e.TPMETA
  from TBEMPENHO e
 where substring(e.MMAA from 3 for 4) || substring(e.MMAA from 1 for 2) <= :anoMes
   and e.ORGAO in )") + orgaosDaUnidade() +
                                    QStringLiteral(R"(
 order by e.NEMP)");

// The competências the court asked the kind of target for.
const QStringList kCompetenciasTipoMeta = {QStringLiteral("062020"), QStringLiteral("072020")};

// %1: the SAGRES code's column; %2: the competência's condition; %3: the order.
// The account of the year's commitments payable stays out; an account
// without the mark is not that account.
const QString kSqlRelacionamentoExtra = QStringLiteral(R"(
select p.CONTABIL_PCASP, p.%1 CODIGO_SAGRES
  from TBPCONTAS p
 where p.EXTRAORC <> 0 and coalesce(p.RPEXERCICIO, '') <> 'S' %2
 order by %3)");

constexpr int kLarguraCodigoSagres = 8;
constexpr int kLarguraCpf = 11;

// A selection of the competência (":competencia", or ":anoMes" as AAAAMM)
// and the unit (":unidade").
void abrirSelecaoCadastros(db::Query& q, const QString& sql, const ContextoSagres& c)
{
    q.setSql(sql);
    q.bind(QStringLiteral("competencia"), c.competencia);
    q.bind(QStringLiteral("anoMes"), c.ano() + c.competencia.left(2));
    q.bind(QStringLiteral("unidade"), c.unidadeGestora);
    q.open();
}

// One line per row of the selection, its columns copied as they are.
void escreverSelecaoCadastros(const ContextoSagres& c, const QString& local, Codificacao codificacao,
                              const QString& sql, std::initializer_list<const char*> colunas,
                              const RecordLayout& layout)
{
    db::Query q(*c.banco);
    abrirSelecaoCadastros(q, sql, c);
    ArquivoRegistros arquivo(local, codificacao);
    MapaValores v{{QStringLiteral("UND_GESTORA"), c.unidadeGestora}};
    for (; !q.eof(); q.next()) {
        copiarColunas(v, q, colunas);
        arquivo.escrever(layout, v);
    }
    arquivo.concluir();
}

bool ehJaneiroCadastros(const ContextoSagres& c)
{
    return c.competencia.left(2) == u"01";
}

// A register selection in 2018: every register in January, those of the
// competência (`alias`.MMAA) in other months.
QString condicaoCompetenciaCadastros(const ContextoSagres& c, QStringView alias)
{
    return ehJaneiroCadastros(c) ? QString() : QStringLiteral(" and %1.MMAA = :competencia").arg(alias);
}

} // namespace

ResultadoSagres GeradorSagres::CadastroContas(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    ContadorSagres& contador = contadoresSagres().Contas;
    contador = {};
    return executar([&] {
        // 2018 never listed the accounts without a number at the bank.
        const bool de2018 = cadastrosDe2018();
        const QString condicao = de2018 ? QStringLiteral(" and p.CONTA <> '000000000000'") +
                                              condicaoCompetenciaCadastros(c_, u"p") + QStringLiteral("%1")
                                        : QStringLiteral("%1");
        db::Query q(*c_.banco);
        abrirMovimentos(q, kSqlCadastroContas.arg(condicao), c_, de2018 ? Dia() : sqlCondicaoData, u"p");
        if (q.eof() && !de2018)
            return; // no file: an older one of the same name stays
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            copiarColunas(v, q, {"CONTA", "CA", "BANCO", "AGENCIA", "DESCRICAO", "TIPO_CC"});
            arquivo.escrever(layoutCadastroContaBancaria(), v);
            ++contador.qtd;
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::RelacionamentoCCorrenteFontePagadora(const QString& local_sagres,
                                                                    const Dia& sqlCondicaoData)
{
    ContadorSagres& contador = contadoresSagres().RelCCFonte;
    contador = {};
    return executar([&] {
        // 2018 related the inactive sources too.
        const bool de2018 = cadastrosDe2018();
        const QString condicao = de2018 ? condicaoCompetenciaCadastros(c_, u"p") + QStringLiteral("%1")
                                        : QStringLiteral(" and t.ATIVA = 'S'%1");
        db::Query q(*c_.banco);
        abrirMovimentos(q, kSqlFontesPagadoras.arg(condicao), c_, de2018 ? Dia() : sqlCondicaoData, u"p");
        if (q.eof() && !de2018)
            return;
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            copiarColunas(v, q, {"CONTA", "AGENCIA", "BANCO", "TIPO_CC", "TPPAGO"});
            // The source pays the exercise's commitments ("1") and the earlier ones' ("2").
            for (const char* exercicio : {"1", "2"}) {
                v[QStringLiteral("FT_EXERCICIO")] = QString::fromLatin1(exercicio);
                arquivo.escrever(layoutRelacionamentoCCorrenteFontePagadora(), v);
                ++contador.qtd;
            }
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::RelacionamentoReceitaExtra(const QString& local_sagres)
{
    return cadastrosDe2018() ? escreverRelacionamentoExtra(local_sagres, true) : ResultadoSagres{};
}

ResultadoSagres GeradorSagres::RelacionamentoDespesaExtra(const QString& local_sagres)
{
    return cadastrosDe2018() ? escreverRelacionamentoExtra(local_sagres, false) : ResultadoSagres{};
}

// One line per PCASP code: that of its first account (in the file's order)
// whose SAGRES code is whole. An account without a PCASP code names nothing.
ResultadoSagres GeradorSagres::escreverRelacionamentoExtra(const QString& local_sagres, bool receita)
{
    ContadorSagres& contador = receita ? contadoresSagres().RelRecExt : contadoresSagres().RelDespExt;
    contador = {};
    return executar([&] {
        // Outside January the expense file follows the accounting codes.
        const QString ordem = receita || ehJaneiroCadastros(c_) ? QStringLiteral("p.CONTABIL_PCASP, p.CODIGO")
                                                                : QStringLiteral("p.CODCONTA, p.CODIGO");
        db::Query q(*c_.banco);
        abrirSelecaoCadastros(
            q,
            kSqlRelacionamentoExtra.arg(receita ? QStringLiteral("SAGRESREC") : QStringLiteral("SAGRESDESP"),
                                        condicaoCompetenciaCadastros(c_, u"p"), ordem),
            c_);
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        std::set<QString> escritas;
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            const QString pcasp = q.field(QStringLiteral("CONTABIL_PCASP")).asString().trimmed();
            const QString codigo = q.field(QStringLiteral("CODIGO_SAGRES")).asString().trimmed();
            if (pcasp.isEmpty() || codigo.size() != kLarguraCodigoSagres || !escritas.insert(pcasp).second)
                continue;
            v[QStringLiteral("CONTABIL_PCASP")] = pcasp;
            v[QStringLiteral("CODIGO_SAGRES")] = codigo;
            arquivo.escrever(layoutRelacionamentoExtra(), v);
            ++contador.qtd;
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::Fornecedores(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    ContadorSagres& contador = contadoresSagres().Fornec;
    contador = {};
    return executar([&] {
        const bool de2018 = cadastrosDe2018();
        db::Query q(*c_.banco);
        abrirMovimentos(q,
                        kSqlFornecedores.arg(de2018 ? condicaoCompetenciaCadastros(c_, u"f") + QStringLiteral("%1")
                                                    : QStringLiteral("%1")),
                        c_, de2018 ? Dia() : sqlCondicaoData, u"f");
        if (q.eof() && !de2018)
            return;
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora}};
        for (; !q.eof(); q.next()) {
            copiarColunas(v, q, {"CPFCNPJ", "NOME", "TIPOCREDOR"});
            // The document as registered: a CPF of 11 characters or the 14 of
            // a CNPJ (or of a CPF kept with three zeros before it).
            const bool cpf = q.field(QStringLiteral("CPFCNPJ")).asString().trimmed().size() <= kLarguraCpf;
            arquivo.escrever(cpf ? layoutFornecedoresCpf() : layoutFornecedoresCnpj(), v);
            ++contador.qtd;
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::Ordenador(const QString& local_sagres, const Dia& sqlCondicaoData)
{
    return executar([&] {
        db::Database& banco = *c_.banco;
        db::Query gestor(banco);
        gestor.setSql(kSqlGestor);
        gestor.bind(QStringLiteral("unidade"), c_.unidadeGestora);
        gestor.open();
        const QString cpfGestor = gestor.field(QStringLiteral("CPF_GESTOR")).asString().trimmed();
        db::Query q(banco);
        abrirMovimentos(q, kSqlOrdenadores, c_, cadastrosDe2018() ? Dia() : sqlCondicaoData, u"o");
        ArquivoRegistros arquivo(local_sagres, codificacaoArquivo());
        MapaValores v{{QStringLiteral("UND_GESTORA"), c_.unidadeGestora},
                      {QStringLiteral("CPF"), cpfGestor},
                      {QStringLiteral("NOME"), gestor.field(QStringLiteral("GESTOR")).asString().trimmed()}};
        arquivo.escrever(layoutOrdenador(), v);
        // The manager is named once, whatever organs he answers for.
        for (; !q.eof(); q.next()) {
            const QString cpf = q.field(QStringLiteral("CPF")).asString().trimmed();
            if (cpf == cpfGestor)
                continue;
            v[QStringLiteral("CPF")] = cpf;
            v[QStringLiteral("NOME")] = q.field(QStringLiteral("RESPONSAVEL")).asString().trimmed();
            arquivo.escrever(layoutOrdenador(), v);
        }
        arquivo.concluir();
    });
}

ResultadoSagres GeradorSagres::CodigoAgrupamentoFolhaPagamento(const QString& local_sagres)
{
    return executar([&] {
        escreverSelecaoCadastros(c_, local_sagres, codificacaoArquivo(),
                                 kSqlGruposFolha.arg(condicaoCompetenciaCadastros(c_, u"g")), {"CODIGO", "DESCRICAO"},
                                 layoutCodigoAgrupamentoFolhaPagamento());
    });
}

ResultadoSagres GeradorSagres::RelacionamentoEmpenhoObra(const QString& local_sagres)
{
    return executar([&] {
        escreverSelecaoCadastros(c_, local_sagres, codificacaoArquivo(), kSqlEmpenhoObra,
                                 {"ORGAO", "NEMP", "UND_GESTORA_OBRA", "NUMEROOBRA"},
                                 layoutRelacionamentoEmpenhoObra());
    });
}

ResultadoSagres GeradorSagres::RelacionamentoEmpenhoLicitacao(const QString& local_sagres)
{
    return executar([&] {
        escreverSelecaoCadastros(c_, local_sagres, codificacaoArquivo(), kSqlEmpenhoLicitacao,
                                 {"ORGAO", "NEMP", "UND_GESTORA_LICI", "NUMEROLICI", "TPLICI"},
                                 layoutRelacionamentoEmpenhoLicitacao());
    });
}

// Written in the workstation's code page, as the court asked for this file
// alone.
ResultadoSagres GeradorSagres::RelacionamentoEmpenhoTipoMeta(const QString& local_sagres)
{
    if (!kCompetenciasTipoMeta.contains(c_.competencia))
        return {};
    return executar([&] {
        escreverSelecaoCadastros(c_, local_sagres, Codificacao::Windows1252, kSqlEmpenhoTipoMeta,
                                 {"ORGAO", "ANOLOA", "NEMP", "TPMETA"}, layoutRelacionamentoEmpenhoTipoMeta());
    });
}

} // namespace tavrin
