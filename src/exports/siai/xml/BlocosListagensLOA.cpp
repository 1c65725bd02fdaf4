// The blocks read from the budget listings' work rows (TBREL01): anexo01 by
// key, anexo06 and anexo09 as a tree of organs and units, anexo07 and
// anexo08 by function, subfunction and programme. Each block refills the
// operator's rows of its report code, reads them in one select and deletes
// them when it ends, written or failed (LinhasTrabalho).
#include "exports/siai/xml/BlocosLei4320.h"

#include "db/Database.h"
#include "db/Query.h"
#include "exports/siai/xml/LinhasTrabalhoXML.h"
#include "exports/siai/xml/TabelaValoresXML.h"
#include "office/DocumentoXML.h"
#include "planning/DemonstrativosLOA.h"

#include <QHash>

#include <functional>
#include <optional>
#include <span>
#include <string>

namespace tavrin {

namespace {

// The economic-category rows as the key search reads them: codes trimmed
// (REFERENCIA2 is wider than its codes), in the listing's order.
const QString kSqlCategoriaEconomica = QStringLiteral(R"(
select TIPO, 0, trim(REFERENCIA1), trim(REFERENCIA2), DESC1, VALOR01, VALOR02, VALOR03, VALOR04, VALOR05
  from TBREL01
 where REL = :rel and OPERADOR = :operador
 order by REL, TIPO, SIT)");

// The action rows of the organ, function, subfunction, programme and action
// listing (the upper levels carry "..." / "...." in the deeper columns),
// organ 99 left out, with the registries' names beside them. The court's
// anexo06 and anexo09 carry projects and activities alone: the special
// operations (VALOR03) are not theirs.
const QString kSqlAcoesListadas = QStringLiteral(R"(
select r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO, r.VALOR01, r.VALOR02,
       o.CODIGO, o.DESCR, o.PODER, p.CODIGO, p.DESCR, a.CODIGO, a.DESCR
  from TBREL01 r
  left join TBORGAO o on o.CODIGO = r.ORGAO
  left join TBPROGRAMA p on p.CODIGO = r.PROGRAMA
  left join TBACAO a on a.CODIGO = r.ACAO
 where r.REL = :rel and r.OPERADOR = :operador
   and r.FUNCAO <> '...' and r.SUBFUNCAO <> '...' and r.PROGRAMA <> '....' and r.ACAO <> '....'
   and substring(r.ORGAO from 1 for 2) <> '99'
 order by r.ORGAO, r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.ACAO)");

// The programme rows of a function/programme listing, its totals
// (PROGRAMA "6666") left out.
const QString kSqlProgramasListados = QStringLiteral(R"(
select r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA, r.VALOR01, r.VALOR02, r.VALOR03, p.CODIGO, p.DESCR
  from TBREL01 r
  left join TBPROGRAMA p on p.CODIGO = r.PROGRAMA
 where r.REL = :rel and r.OPERADOR = :operador and r.PROGRAMA <> '6666'
 order by r.FUNCAO, r.SUBFUNCAO, r.PROGRAMA)");

using Listagem = void (*)(db::Database&, const QString& rel, const QString& ano, int modo, const QString& operador);

// The operator's rows of one report code, refilled in the executed mode.
class LinhasListagem : public LinhasTrabalho {
public:
    LinhasListagem(ContextoContasAnuais& c, const QString& rel, Listagem listagem)
        : LinhasTrabalho(c, rel,
                         [&] { listagem(c.banco, rel, QString::number(c.p.ano), kModoExecutado, c.p.operador); })
    {}
};

// ---- anexo01 ----

const std::vector<ValorXML> kValoresAnexo01{
    {"receitaTributaria", porReferencia1("1100000000"), 1},
    {"receitadeContribuicoes", porReferencia1("1200000000"), 1},
    {"receitaPatrimonial", porReferencia1("1300000000"), 1},
    {"receitaAgropecuaria", porReferencia1("1400000000"), 1},
    {"receitaIndustrial", porReferencia1("1500000000"), 1},
    {"receitadeServicos", porReferencia1("1600000000"), 1},
    {"transferenciasCorrentes", porReferencia1("1700000000"), 1},
    {"outrasReceitasCorrentes", porReferencia1("1900000000"), 1},
    {"receitasIntraorcamentarias", porReferencia1("7000000000"), 2},
    {"deducaoRestituicoes", zero()},
    // The deductions are summed negative: the court receives them positive.
    {"deducaoTransferenciasFundeb", porReferencia1("9000000000"), 2, true},
    {"outrasDeducoes", zero()},
    {"despesaPessoalEncargosSociais", porReferencia2("3100000000"), 3},
    {"despesaJurosEncargosDivida", porReferencia2("3200000000"), 3},
    {"outrasDespesasCorrentes", porReferencia2("3300000000"), 3},
    {"despesasIntraorcamentarias", zero()},
    {"receitaOperacoesCredito", porReferencia1("2100000000"), 1},
    {"receitaAlienacaoBens", porReferencia1("2200000000"), 1},
    {"receitaAmortizacaoEmprestimos", porReferencia1("2300000000"), 1},
    {"transferenciasCapital", porReferencia1("2400000000"), 1},
    {"outrasReceitasCapital", porReferencia1("2500000000"), 1},
    {"despesaInvestimentos", porReferencia2("4400000000"), 3},
    {"despesaInversoesFinanceiras", porReferencia2("4500000000"), 3},
    {"despesaAmortizacaoDivida", porReferencia2("4600000000"), 3},
};

// ---- anexo06 and anexo09 ----

struct AcaoListada {
    QString orgao, funcao, subfuncao, programa, acao;
    Currency projeto, atividade;
    std::optional<QString> nomeUnidade, nomePrograma, nomeAcao; // none: not registered
    QString poder;
};

std::vector<AcaoListada> lerAcoes(db::Database& banco, const LinhasListagem& l)
{
    db::Query q(banco);
    q.setSql(kSqlAcoesListadas);
    q.bind(l.params());
    q.open();
    auto registrado = [](const db::Value& codigo, const db::Value& nome) {
        return codigo.isNull() ? std::nullopt : std::optional<QString>(textoCampo(nome));
    };
    std::vector<AcaoListada> acoes;
    for (const auto& r : q.rows())
        acoes.push_back({textoCampo(r[0]), textoCampo(r[1]), textoCampo(r[2]), textoCampo(r[3]), textoCampo(r[4]),
                         r[5].asCurrency(), r[6].asCurrency(), registrado(r[7], r[8]), registrado(r[10], r[11]),
                         registrado(r[12], r[13]), textoCampo(r[9])});
    return acoes;
}

struct NomesOrgaos {
    const char* dados;
    const char* orgaos;
    const char* orgao;
    const char* unidades;
    const char* unidade;
};

// The first run of rows that share key(row), from `inicio`.
template <typename T, typename Chave>
std::span<const T> grupo(std::span<const T> linhas, std::size_t inicio, Chave chave)
{
    std::size_t fim = inicio + 1;
    while (fim < linhas.size() && chave(linhas[fim]) == chave(linhas[inicio]))
        ++fim;
    return linhas.subspan(inicio, fim - inicio);
}

// Organs "NN.0000" (named after the PODER of their first unit), each with
// its units "NN.NNN"; `conteudo` writes what a unit holds.
void escreverOrgaos(pugi::xml_node bloco, const NomesOrgaos& n, const std::vector<AcaoListada>& acoes,
                    const std::function<void(pugi::xml_node, std::span<const AcaoListada>)>& conteudo)
{
    pugi::xml_node orgaos = bloco.append_child(n.dados).append_child(n.orgaos);
    const std::span<const AcaoListada> todas(acoes);
    for (std::size_t i = 0; i < todas.size();) {
        const auto doOrgao = grupo(todas, i, [](const AcaoListada& a) { return a.orgao.left(2); });
        pugi::xml_node orgao = orgaos.append_child(n.orgao);
        folhaXML(orgao, "codigoOrgao", doOrgao.front().orgao.left(2) + QStringLiteral(".0000"));
        folhaXML(orgao, "nomeOrgao",
                 doOrgao.front().poder == u"1" ? QStringLiteral("LEGISLATIVO") : QStringLiteral("EXECUTIVO"));
        pugi::xml_node unidades = orgao.append_child(n.unidades);
        for (std::size_t j = 0; j < doOrgao.size();) {
            const auto daUnidade = grupo(doOrgao, j, [](const AcaoListada& a) { return a.orgao; });
            const AcaoListada& u = daUnidade.front();
            pugi::xml_node unidade = unidades.append_child(n.unidade);
            folhaXML(unidade, "codigoUnidadeGestora", u.orgao.left(2) + u'.' + u.orgao.mid(2, 3));
            folhaXML(unidade, "nomeUnidadeGestora", u.nomeUnidade.value_or(kSemNomeXML));
            conteudo(unidade, daUnidade);
            j += daUnidade.size();
        }
        i += doOrgao.size();
    }
}

void unidadeAnexo06(pugi::xml_node unidade, std::span<const AcaoListada> acoes)
{
    pugi::xml_node funcoes = unidade.append_child("funcoesA06");
    for (std::size_t i = 0; i < acoes.size();) {
        const auto daFuncao = grupo(acoes, i, [](const AcaoListada& a) { return a.funcao; });
        i += daFuncao.size();
        if (daFuncao.front().funcao == u"99")
            continue;
        pugi::xml_node funcao = funcoes.append_child("funcaoA06");
        folhaXML(funcao, "codigoFuncao", daFuncao.front().funcao);
        pugi::xml_node subfuncoes = funcao.append_child("subfuncoesA06");
        for (std::size_t j = 0; j < daFuncao.size();) {
            const auto daSub = grupo(daFuncao, j, [](const AcaoListada& a) { return a.subfuncao; });
            pugi::xml_node subfuncao = subfuncoes.append_child("subfuncaoA06");
            folhaXML(subfuncao, "codigoSubfuncao", daSub.front().subfuncao);
            pugi::xml_node programas = subfuncao.append_child("programasA06");
            for (std::size_t k = 0; k < daSub.size();) {
                const auto doPrograma = grupo(daSub, k, [](const AcaoListada& a) { return a.programa; });
                pugi::xml_node programa = programas.append_child("programaA06");
                folhaXML(programa, "codigoPrograma", doPrograma.front().programa);
                folhaXML(programa, "nomePrograma", doPrograma.front().nomePrograma.value_or(kSemNomeXML));
                pugi::xml_node acoesNo = programa.append_child("acoesA06");
                for (const AcaoListada& a : doPrograma) {
                    pugi::xml_node acao = acoesNo.append_child("acaoA06");
                    folhaXML(acao, "codigoAcao", a.acao);
                    if (a.nomeAcao)
                        folhaXML(acao, "nomeAcao", *a.nomeAcao);
                    escreverValor(acao, "valorProjeto", a.projeto);
                    escreverValor(acao, "valorAtividade", a.atividade);
                }
                k += doPrograma.size();
            }
            j += daSub.size();
        }
    }
}

void unidadeAnexo09(pugi::xml_node unidade, std::span<const AcaoListada> acoes)
{
    QHash<QString, Currency> porFuncao;
    for (const AcaoListada& a : acoes)
        porFuncao[a.funcao] += a.projeto + a.atividade;
    for (const FuncaoAnexo09& f : funcoesAnexo09())
        escreverValor(unidade, f.elemento, porFuncao.value(QString::fromLatin1(f.funcao)));
}

// ---- anexo07 and anexo08 ----

struct NomesFuncaoPrograma {
    const char* sufixo; // "A07"
    const char* primeiro;
    const char* segundo;
};

void escreverFuncoesProgramas(ContextoContasAnuais& c, pugi::xml_node bloco, const QString& rel, Listagem listagem,
                              const NomesFuncaoPrograma& n)
{
    LinhasListagem l(c, rel, listagem);
    db::Query q(c.banco);
    q.setSql(kSqlProgramasListados);
    q.bind(l.params());
    q.open();
    const auto linhas = q.rows();

    auto nome = [&](const char* raiz) { return std::string(raiz) + n.sufixo; };
    const std::string sufixoDados = std::string(n.sufixo).substr(1);
    pugi::xml_node funcoes =
        bloco.append_child(("anexoDados" + sufixoDados).c_str()).append_child(nome("funcoes").c_str());
    // The lists of the function and of the subfunction being written.
    pugi::xml_node subfuncoes, programas;
    QString funcaoAtual, subfuncaoAtual;
    for (const auto& r : linhas) {
        const QString f = textoCampo(r[0]), s = textoCampo(r[1]);
        if (!subfuncoes || f != funcaoAtual) {
            pugi::xml_node funcao = funcoes.append_child(nome("funcao").c_str());
            folhaXML(funcao, "codigoFuncao", f);
            subfuncoes = funcao.append_child(nome("subfuncoes").c_str());
            funcaoAtual = f;
            programas = {};
        }
        if (!programas || s != subfuncaoAtual) {
            pugi::xml_node subfuncao = subfuncoes.append_child(nome("subfuncao").c_str());
            folhaXML(subfuncao, "codigoSubfuncao", s);
            programas = subfuncao.append_child(nome("programas").c_str());
            subfuncaoAtual = s;
        }
        pugi::xml_node programa = programas.append_child(nome("programa").c_str());
        folhaXML(programa, "codigoPrograma", textoCampo(r[2]));
        folhaXML(programa, "nomePrograma", r[6].isNull() ? kSemNomeXML : textoCampo(r[7]));
        escreverValor(programa, n.primeiro, r[3].asCurrency());
        escreverValor(programa, n.segundo, r[4].asCurrency() + r[5].asCurrency());
    }
    l.apagar();
}

void escreverOrgaosUnidades(ContextoContasAnuais& c, pugi::xml_node bloco, const QString& rel, const NomesOrgaos& n,
                            const std::function<void(pugi::xml_node, std::span<const AcaoListada>)>& conteudo)
{
    LinhasListagem l(c, rel, GerarDemonstrativoOrgaoFuncaoPrograma);
    escreverOrgaos(bloco, n, lerAcoes(c.banco, l), conteudo);
    l.apagar();
}

} // namespace

QString textoCampo(const db::Value& v)
{
    return v.isNull() ? QString() : v.asString().trimmed();
}

const std::vector<FuncaoAnexo09>& funcoesAnexo09()
{
    static const std::vector<FuncaoAnexo09> funcoes{
        {"01", "valorFuncaoLegislativa"},       {"04", "valorFuncaoAdministracao"},
        {"06", "valorFuncaoSegurancaPublica"},  {"08", "valorFuncaoAssistenciaSocial"},
        {"09", "valorFuncaoPrevidenciaSocial"}, {"10", "valorFuncaoSaude"},
        {"11", "valorFuncaoTrabalho"},          {"12", "valorFuncaoEducacao"},
        {"13", "valorFuncaoCultura"},           {"14", "valorFuncaoDireitosCidadania"},
        {"15", "valorFuncaoUrbanismo"},         {"16", "valorFuncaoHabitacao"},
        {"17", "valorFuncaoSaneamento"},        {"18", "valorFuncaoGestaoAmbiental"},
        {"19", "valorFuncaoCienciaTecnologia"}, {"20", "valorFuncaoAgricultura"},
        {"22", "valorFuncaoIndustria"},         {"23", "valorFuncaoComercioServicos"},
        {"24", "valorFuncaoComunicacoes"},      {"25", "valorFuncaoEnergia"},
        {"26", "valorFuncaoTransporte"},        {"27", "valorFuncaoDesportoLazer"},
        {"28", "valorFuncaoEncargosEspeciais"},
    };
    return funcoes;
}

void GerarXMLAnexo01_CategoriaEconomica(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    // The deductions collected up to the run's competência, as the update's totals.
    LinhasTrabalho l(c, kRelAnexo01, [&] {
        GerarDemonstrativoCategoriaEconomica(c.banco, kRelAnexo01, QString::number(c.p.ano), kModoExecutado,
                                             c.p.operador, c.p.limite());
    });
    const RelatorioContabil linhas(c.banco, kSqlCategoriaEconomica, l.params());
    escreverValores(bloco.append_child("anexoDados01"), linhas, kValoresAnexo01);
    l.apagar();
}

void GerarXMLAnexo06_ProgramaTrabalho(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    escreverOrgaosUnidades(c, bloco, kRelAnexo06,
                           {"anexoDados06", "orgaosA06", "orgaoA06", "unidadesA06", "unidadeA06"}, unidadeAnexo06);
}

void GerarXMLAnexo07_FuncaoProgramaPA(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    escreverFuncoesProgramas(c, bloco, kRelAnexo07, GerarDemonstrativoFuncaoProgramaPA,
                             {"A07", "valorProjeto", "valorAtividade"});
}

void GerarXMLAnexo08_FuncaoProgramaOV(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    escreverFuncoesProgramas(c, bloco, kRelAnexo08, GerarDemonstrativoFuncaoProgramaOV,
                             {"A08", "valorOrdinario", "valorVinculado"});
}

void GerarXMLAnexo09_OrgaoFuncao(ContextoContasAnuais& c, pugi::xml_node bloco)
{
    escreverOrgaosUnidades(c, bloco, kRelAnexo09,
                           {"anexoDados09", "orgaosA09", "orgaoA09", "unidadesA09", "unidadeA09"}, unidadeAnexo09);
}

} // namespace tavrin
