#include "exports/siai/ExecucaoSiai.h"

#include "core/ArquivoTexto.h"
#include "core/ConjuntoArquivos.h"
#include "db/Query.h"

#include "exports/siai/Anexo14EmpenhosPagamentos.h"
#include "exports/siai/Anexos03e07_2020.h"
#include "exports/siai/Anexo14XML_2020.h"
#include "exports/siai/AnexosFiscais_2020.h"
#include "exports/siai/AnexosLdo.h"
#include "exports/siai/Anexo01_2020.h"
#include "exports/siai/Anexos08e10_2020.h"
#include "exports/siai/Anexos15e19Siai.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <exception>

namespace tavrin {

namespace {

const QString kSqlEntidade = QStringLiteral("select RAZSOC from TBEMPRESA where UND_GESTORA = :unidade");
// Without the unit's row the first one names the entity, as the form's
// dataset stays on its first row when the search fails.
const QString kSqlPrimeiraEntidade = QStringLiteral("select first 1 RAZSOC from TBEMPRESA order by UND_GESTORA");
const QString kSqlOutrasUnidades =
    QStringLiteral("select UND_GESTORA, RAZSOC from TBEMPRESA where UND_GESTORA <> :unidade order by UND_GESTORA");

// A box of an annex: ticked and unticked by the two buttons.
CaixaSiai anexo(const char* nome, const char* legenda, const char* prefixo, std::map<int, GeradorSiai> geradores = {},
                decltype(CaixaSiai::conferencias) conferencias = {})
{
    CaixaSiai c;
    c.nome = QString::fromLatin1(nome);
    c.legenda = QString::fromUtf8(legenda);
    c.prefixo = QString::fromLatin1(prefixo);
    c.marcarTodos = c.desmarcarTodos = true;
    c.geradores = std::move(geradores);
    c.conferencias = std::move(conferencias);
    return c;
}

// A box shown greyed, with no file in any year.
CaixaSiai inativa(const char* nome, const char* legenda)
{
    CaixaSiai c;
    c.nome = QString::fromLatin1(nome);
    c.legenda = QString::fromUtf8(legenda);
    c.habilitada = false;
    return c;
}

// A box "Desmarcar Todos" clears though it is greyed; `marcar`: "Marcar
// Todos" ticks it too.
CaixaSiai nosBotoesTodos(CaixaSiai c, bool marcar)
{
    c.marcarTodos = marcar;
    c.desmarcarTodos = true;
    return c;
}

// A box shown in red.
CaixaSiai destacada(CaixaSiai c)
{
    c.emDestaque = true;
    return c;
}

// 2018 and 2019 over that edition's builder of a fiscal-statement annex,
// and the 2020 generator.
using GeradorEdicao = void (*)(db::Database&, const ValoresSiai&, const QString&, EdicaoRREO);
std::map<int, GeradorSiai> porEdicao(GeradorEdicao gerar, GeradorSiai de2020)
{
    std::map<int, GeradorSiai> g{{2020, std::move(de2020)}};
    for (const EdicaoRREO e : {EdicaoRREO::E2018, EdicaoRREO::E2019})
        g[e == EdicaoRREO::E2018 ? 2018 : 2019] = [gerar, e](db::Database& b, const ValoresSiai& v, const QString& a) {
            gerar(b, v, a, e);
        };
    return g;
}

std::vector<CaixaSiai> montarCaixas()
{
    return {
        // 2019 writes the 2020 files but for the action record of A1D_ and
        // the result line of A08_; 2018 has its own.
        anexo("CheckBox1D", "01 - Despesa", "A1D_",
              {{2018, GerarSIAI_Anexo01_Despesa_2018},
               {2019, GerarSIAI_Anexo01_Despesa_2019},
               {2020, GerarSIAI_Anexo01_Despesa_2020}}),
        anexo("CheckBox1R", "01 - Receita", "A1R_",
              {{2018, GerarSIAI_Anexo01_Receita_2018},
               {2019, GerarSIAI_Anexo01_Receita_2020},
               {2020, GerarSIAI_Anexo01_Receita_2020}}),
        inativa("CheckBox2", "02 - Despesa por Função"),
        anexo("CheckBox3", "03 - Demonstrativo das Receitas Correntes Liquidas", "A03_",
              porEdicao(gerarAnexo03, GerarSIAI_Anexo03_RCL_2020)),
        anexo("CheckBox4", "04 - Demonstrativo das Rec. e Desp. Prev. do Reg. Próprio", "A04_",
              porEdicao(gerarAnexo04, GerarSIAI_Anexo04_RPPS_2020)),
        anexo("CheckBox6", "06 - Demonstrativo do Resultado Primário", "A06_",
              porEdicao(gerarAnexo06, GerarSIAI_Anexo06_ResultadoPrimario_2020)),
        anexo("CheckBox7", "07 - Demonstrativo dos Restos a Pagar", "A07_",
              porEdicao(gerarAnexo07, GerarSIAI_Anexo07_RestosPagar_2020)),
        anexo("CheckBox8", "08 - Demonstrativo das Rec. de Operações de Créd. e Desp. de Capital", "A08_",
              {{2018, GerarSIAI_Anexo08_OperacoesCredito_2018},
               {2019, GerarSIAI_Anexo08_OperacoesCredito_2019},
               {2020, GerarSIAI_Anexo08_OperacoesCredito_2020}}),
        inativa("CheckBox9", "09 - Demonstrativo da Projeção Atuarial do RPPS"),
        anexo("CheckBox10", "10 - Demonstrativo da Rec. de Alien. Ativos e Aplicações de Recursos ", "A10_",
              {{2018, GerarSIAI_Anexo10_AlienacaoAtivos_2018},
               {2019, GerarSIAI_Anexo10_AlienacaoAtivos_2020},
               {2020, GerarSIAI_Anexo10_AlienacaoAtivos_2020}}),
        anexo("CheckBox11", "11 - Demonstrativo MDE", "A11_", porEdicao(gerarAnexo11, GerarSIAI_Anexo11_MDE_2020)),
        anexo("CheckBox12", "12 - Demonstrativo da Rec. de Impostos e das Desp. Próprias com Saúde", "A12_",
              porEdicao(gerarAnexo12, GerarSIAI_Anexo12_Saude_2020)),
        destacada(inativa("CheckBox13", "13 - Licitações")),
        // 2018 and 2019 write A14_; 2020 writes the two XML files of annex 14 instead.
        anexo("CheckBox14", "14 - Empenhos, anulações e Pagamentos", "A14_",
              {{2018, GerarSIAI_Anexo14_EmpenhosPagamentos_2018},
               {2019, GerarSIAI_Anexo14_EmpenhosPagamentos_2019},
               {2020, geradorAnexo14XML_2020}},
              {{2020, conferenciaAnexo14XML_2020}}),
        anexo("CheckBox15", "15 - Demonstrativo Despesa de Pessoal", "A15_",
              {{2018, GerarSIAI_Anexo15_DespesaPessoal_2018},
               {2019, GerarSIAI_Anexo15_DespesaPessoal_2019},
               {2020, GerarSIAI_Anexo15_DespesaPessoal_2020}}),
        inativa("CheckBox16", "16 - Demonstrativo da Dívida Consolidada Líquida"),
        inativa("CheckBox17", "17 - Demonstrativo das Garantias e Contragarantias de Valores"),
        inativa("CheckBox18", "18 - Demonstrativo das Operações de Crédito"),
        anexo("CheckBox19", "19 - Disponibilidade de Caixa", "A19_",
              {{2018, GerarSIAI_Anexo19_DisponibilidadeCaixa_2018},
               {2019, GerarSIAI_Anexo19_DisponibilidadeCaixa_2019},
               {2020, GerarSIAI_Anexo19_DisponibilidadeCaixa_2020}}),
        nosBotoesTodos(inativa("CheckBox20", "20 - Demonstrativo dos Restos a Pagar"), false),
        inativa("CheckBox21", "21 - Convênios"),
        inativa("CheckBox23", "23 - Obras"),
        inativa("CheckBox24", "24 - Demonstrativo do Poder Legislativo"),
        inativa("CheckBox25", "25 - Suprimento de Fundos"),
        // "Marcar Todos" ticks the accounts register too, greyed as it is.
        destacada(nosBotoesTodos(inativa("CheckBox26", "26 - Cadastro de Contas Correntes"), true)),
        inativa("CheckBox27F", "27 - Despesa com Pessoal do FUNDEF"),
        inativa("CheckBox27B", "27 - Despesa com Pessoal do FUNDEB"),
        inativa("CheckBox28", "28 - Relação da Frota de Veículos Automotores "),
        anexo("CheckBox29", "29 - Demonstrativo de Metas Anuais", "A29_",
              {{2018, GerarSIAI_Anexo29_MetasAnuais_2018}, {2019, GerarSIAI_Anexo29_MetasAnuais_2019}}),
        anexo("CheckBox30", "30 - Demon. Avaliação Cump. Metas Fiscais do Exercício Anterior", "A30_",
              {{2018, GerarSIAI_Anexo30_AvaliacaoMetasAnteriores_2018},
               {2019, GerarSIAI_Anexo30_AvaliacaoMetasAnterior_2019}}),
        anexo("CheckBox31", "31 - Metas Fisc. Atuais Comparada c/ Fix. Três Exerc. Anteriores", "A31_",
              // 2020 writes the same file with the same generator.
              {{2018, GerarSIAI_Anexo31_MetasFiscais_2018},
               {2019, GerarSIAI_Anexo31_MetasFiscais_2019},
               {2020, GerarSIAI_Anexo31_MetasFiscais_2019}}),
        anexo("CheckBox32", "32 - Demonstrativo da Evolução do Patrimônio Líquido ", "A32_",
              {{2018, GerarSIAI_Anexo32_EvolucaoPatrimonioLiquido_2018},
               {2019, GerarSIAI_Anexo32_EvolucaoPatrimonio_2019}}),
        anexo("CheckBox33", "33 - Origem e Aplic. Recursos Obtidos c/ Alienação de Ativos", "A33_",
              {{2018, GerarSIAI_Anexo33_AlienacaoAtivos_2018}, {2019, GerarSIAI_Anexo33_AlienacaoAtivos_2019}}),
        anexo("CheckBox34", "34 - Avaliação da Situação Fin. e Atuarial do RPPS ", "A34_",
              {{2018, GerarSIAI_Anexo34_SituacaoAtuarialRPPS_2018}, {2019, GerarSIAI_Anexo34_SituacaoRPPS_2019}}),
        anexo("CheckBox35", "35 - Estimativa e Compensação da Renúncia de Receita", "A35_",
              {{2018, GerarSIAI_Anexo35_RenunciaReceita_2018}, {2019, GerarSIAI_Anexo35_RenunciaReceita_2019}}),
        anexo("CheckBox36", "36 - Margem de Expansão Desp. Obrigatórias Caráter Continuado", "A36_",
              {{2018, GerarSIAI_Anexo36_MargemExpansaoDOCC_2018}, {2019, GerarSIAI_Anexo36_MargemExpansao_2019}}),
        anexo("CheckBox37", "37 - Demonstrativo de Riscos Fiscais e Providências", "A37_",
              {{2018, GerarSIAI_Anexo37_RiscosFiscais_2018}, {2019, GerarSIAI_Anexo37_RiscosFiscais_2019}}),
        inativa("CheckBox39", "39 - Desp. Caráter Cont. Derivadas Parc. Púb-Privadas Contrat."),
        inativa("CheckBox42", "42 - Unidades Administrativas e Estrutura/Dirigentes"),
    };
}

// A text annex whose file holds its header and trailer alone.
bool soMoldura(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    int linhas = 0;
    while (linhas < 3 && !f.readLine().isEmpty())
        ++linhas;
    return linhas <= 2;
}

} // namespace

const std::vector<CaixaSiai>& caixasSiai()
{
    static const std::vector<CaixaSiai> t = montarCaixas();
    return t;
}

QStringList ResultadoGeracaoSiai::mensagens(int exercicio) const
{
    QStringList m;
    if (!falha.isEmpty())
        m << falha;
    else if (sucesso())
        m << kMsgSiaiSucesso;
    if (!semDados.isEmpty())
        m << kMsgSiaiSemRegistros.arg(semDados.join(u'\r'));
    if (!semGerador.isEmpty())
        m << kMsgSiaiSemGerador.arg(exercicio).arg(semGerador.join(u'\r'));
    if (!interrompida.isEmpty())
        m << kMsgConjuntoInterrompido.arg(interrompida);
    return m;
}

ExecucaoSiai::ExecucaoSiai(db::Database& banco, const ContextoTrabalho& contexto, std::vector<CaixaSiai> caixas)
    : banco_(banco), caixas_(std::move(caixas)), exercicio_(contexto.AnoExercicio.toInt())
{
    ValoresSiai& v = valores_;
    v.cpfOperador = contexto.CpfOperador;
    v.competencia = contexto.CompetenciaAtual;
    v.versaoReceita = contexto.VersaoReceita;
    v.versaoFonte = contexto.VersaoFonte;
    v.unidadeGestora = contexto.UnidadeGestora;
    v.versaoSistema = contexto.VersaoSistema;
    v.pastaConfiguracao = contexto.caminhoPrograma(QStringLiteral("Config"));
    v.escopo.grupo = contexto.GrupoTrabalho;
    v.escopo.tipo = contexto.GrupoTrabalho > 0 ? TipoGeracaoSiai::GrupoTrabalho : TipoGeracaoSiai::UnidadeGestora;
    v.codigoUnidade = codigoDaUnidade(contexto.UnidadeGestora);
    if (const auto c = Competencia::deMMAAAA(contexto.CompetenciaAtual)) {
        mesCompetencia_ = c->mes();
        v.ano = c->ano();
        v.bimestre = (c->mes() + 1) / 2;
    }
    v.dataInicial = v.dataFinal = QDate::currentDate();
    v.pasta = contexto.CaminhoGeracao.isEmpty() ? QDir::homePath() : contexto.CaminhoGeracao;
}

QString ExecucaoSiai::rotuloBimestre() const
{
    if (valores_.bimestre == 0)
        return {};
    return QStringLiteral("%1%2").arg(valores_.bimestre, 2, 10, QLatin1Char('0')).arg(valores_.ano);
}

QString ExecucaoSiai::filtroMeses() const
{
    if (valores_.bimestre == 0)
        return {};
    const int primeiro = valores_.bimestre * 2 - 1;
    return QStringLiteral("(MMAA = '%1%3' or MMAA = '%2%3') ")
        .arg(primeiro, 2, 10, QLatin1Char('0'))
        .arg(primeiro + 1, 2, 10, QLatin1Char('0'))
        .arg(valores_.ano, 4, 10, QLatin1Char('0'));
}

QString ExecucaoSiai::codigoDaUnidade(const QString& unidadeGestora)
{
    if (unidadeGestora.mid(4, 2) == QStringLiteral("  ") && unidadeGestora.size() == 6)
        return unidadeGestora.left(4);
    return unidadeGestora;
}

QString ExecucaoSiai::codigoDeOutraUnidade() const
{
    const QString& codigo = valores_.codigoUnidade;
    db::Query q(banco_);
    q.setSql(kSqlOutrasUnidades);
    q.bind(QStringLiteral("unidade"), valores_.unidadeGestora);
    q.open();
    for (; !q.eof(); q.next()) {
        const QString unidade = q.field(0).asString();
        if (codigoDaUnidade(unidade) == codigo || unidade.trimmed() == codigo)
            return kMsgCodigoDeOutraUnidadeSiai.arg(codigo, unidade.trimmed(), q.field(1).asString().trimmed());
    }
    return {};
}

bool ExecucaoSiai::foraDaCompetencia(const QDate& data) const
{
    return data.month() != mesCompetencia_;
}

int ExecucaoSiai::caixasComGerador(const QSet<QString>& marcadas) const
{
    int n = 0;
    for (const CaixaSiai& c : caixas_) {
        const auto g = c.geradores.find(exercicio_);
        if (marcadas.contains(c.nome) && g != c.geradores.end() && g->second)
            ++n;
    }
    return n;
}

ResultadoGeracaoSiai ExecucaoSiai::gerar(QSet<QString>& marcadas, const std::function<void(int, int)>& progresso)
{
    ResultadoGeracaoSiai r;
    ValoresSiai& v = valores_;
    if (marcadas.isEmpty()) {
        r.falha = kMsgSiaiNadaMarcado;
        return r;
    }
    if (!codigoUnidadeSiaiValido(v.codigoUnidade)) {
        r.falha = kMsgCodigoUnidadeSiai;
        return r;
    }
    if (const QString recusa = codigoDeOutraUnidade(); !recusa.isEmpty()) {
        r.falha = recusa;
        return r;
    }
    // The typed code is how the court knows the unit, and it goes in every
    // header; the organs and accounts of the files are those of the unit
    // the user works in, whose code the court's need not match.
    v.escopo.unidade = v.unidadeGestora;
    v.momento = QDateTime::currentDateTime();
    db::Value nome = banco_.value(kSqlEntidade, {{QStringLiteral("unidade"), v.unidadeGestora}});
    if (nome.isNull())
        nome = banco_.value(kSqlPrimeiraEntidade);
    v.nomeEntidade = nome.asString();
    // What a generator would refuse halfway stops the run before its first
    // file, the folder's older files staying as they were.
    for (const CaixaSiai& c : caixas_) {
        const auto f = c.conferencias.find(exercicio_);
        if (!marcadas.contains(c.nome) || f == c.conferencias.end())
            continue;
        if (const std::optional<QString> recusa = f->second(banco_, v)) {
            r.falha = kMsgSiaiFalha.arg(c.legenda.trimmed(), *recusa);
            return r;
        }
    }

    // The annexes are written as one set: a run stopped halfway leaves the
    // earlier annexes as they were, and one killed while its annexes took
    // their names is told by the next run in the folder.
    ConjuntoArquivos conjunto(v.pasta, QStringLiteral("SIAI"));
    if (conjunto.interrompido())
        r.interrompida = QDir::toNativeSeparators(v.pasta);
    conjunto.aposPasso = aposTroca;
    // The files an annex brings besides its own belong to the same set; the
    // names of the annex being written, to remove them when it fails.
    QStringList doAnexo;
    v.gravarEm = [&conjunto, &doAnexo](const QString& final) {
        doAnexo << conjunto.temporario(QFileInfo(final).fileName());
        return doAnexo.back();
    };
    const auto soltar = qScopeGuard([&v] { v.gravarEm = nullptr; });
    // Puts the annexes written so far in place; false when it could not.
    const auto concluir = [&r, &conjunto] {
        try {
            conjunto.concluir();
            return true;
        } catch (const FalhaArquivo& f) {
            r.falha = f.motivo();
            r.arquivos.clear();
            return false;
        }
    };

    const int total = caixasComGerador(marcadas);
    int feito = 0;
    if (progresso)
        progresso(feito, total);
    for (const CaixaSiai& c : caixas_) {
        if (!marcadas.contains(c.nome))
            continue;
        const auto g = c.geradores.find(exercicio_);
        if (g == c.geradores.end() || !g->second) {
            r.semGerador << c.legenda.trimmed();
            marcadas.remove(c.nome);
            continue;
        }
        const QString final = c.prefixo.isEmpty() ? QString() : arquivoAnexoSiai(v.pasta, c.prefixo, v.periodo());
        const QString arquivo = final.isEmpty() ? QString() : conjunto.temporario(QFileInfo(final).fileName());
        doAnexo = {arquivo};
        try {
            g->second(banco_, v, arquivo);
        } catch (const std::exception& e) {
            for (const QString& escrito : doAnexo)
                QFile::remove(escrito);
            // The annexes written before the failure still take their names.
            const QString falha = kMsgSiaiFalha.arg(c.legenda.trimmed(), QString::fromUtf8(e.what()));
            concluir();
            r.falha = falha;
            return r;
        }
        r.arquivos << (final.isEmpty() ? c.legenda.trimmed() : final);
        if (!arquivo.isEmpty() && soMoldura(arquivo))
            r.semDados << c.legenda.trimmed();
        marcadas.remove(c.nome);
        if (progresso)
            progresso(++feito, total);
    }
    concluir();
    return r;
}

} // namespace tavrin
