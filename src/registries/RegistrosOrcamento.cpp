#include "registries/RegistrosOrcamento.h"

#include "core/CpfCnpj.h"
#include "core/Interaction.h"
#include "kit/Mascaras.h"
#include "registries/Registry.h"
#include "shell/CadastroEmpresa.h"
#include "shell/UnidadesAno.h"

#include <QDate>

namespace tavrin {

namespace {

const QStringList kSimNao = {QStringLiteral("Sim"), QStringLiteral("Não")};
const QStringList kSN = {QStringLiteral("S"), QStringLiteral("N")};

CampoRegistro opcoes(const QString& nome, const QString& rotulo, Entrada e, const QStringList& textos,
                     const QStringList& valores)
{
    CampoRegistro c = campoRegistro(nome, rotulo, e);
    c.textos = textos;
    c.valores = valores;
    return c;
}

} // namespace

QStringList primeirosCaracteres(const QStringList& textos)
{
    QStringList v;
    for (const QString& t : textos)
        v << t.left(1);
    return v;
}

RegistryDef registroBase(const QString& classe, const QString& caption, const QString& abaLista, const QString& tabela,
                         const QString& dataset, int larguraCodigo, const QString& msgRecusa)
{
    RegistryDef d;
    d.classe = classe;
    d.caption = caption;
    d.abaLista = abaLista;
    d.tabela = tabela;
    d.dataset = dataset;
    d.larguraCodigo = larguraCodigo;
    d.msgRecusa = msgRecusa;
    d.sqlLista = QStringLiteral("select * from %1 order by codigo").arg(tabela);
    d.sqlBusca = QStringLiteral("select * from %1 where DESCR starting with :texto order by DESCR").arg(tabela);
    d.grade = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), {}},
               {QStringLiteral("DESCR"), QStringLiteral("Descrição"), {}}};
    d.campos = {campoRegistro(QStringLiteral("CODIGO"), QStringLiteral("Código*"), Entrada::Texto, larguraCodigo),
                campoRegistro(QStringLiteral("DESCR"), QStringLiteral("Descrição*"), Entrada::Maiuscula, 50)};
    d.valido = [larguraCodigo](Registry& r) { return r.texto(QStringLiteral("CODIGO")).size() == larguraCodigo; };
    return d;
}

RegistryDef registroOrgao()
{
    RegistryDef d = registroBase(
        QStringLiteral("TOrgaoNovo"), QStringLiteral("Cadastro de Unidades Orçamentárias"),
        QStringLiteral("Unidade Orçamentária"), QStringLiteral("TBORGAO"), QStringLiteral("cdsTBOrgao"), 5,
        QStringLiteral(
            "Não foi possível excluir esta Unidade Orçamentária, pois já existe referência para ele no sistema!"));
    d.codigoDigitos = true;
    d.grade = {{"CODIGO", "Código", {}},
               {"DESCR", "Descrição", {}},
               {"RESPONSAVEL", "Responsável", {}},
               {"GRUPO_CONT", "Grupo da Conta", {}},
               {"AUTARQUIA", "Grupo Distinto", {}},
               {"INCORPORADO", "Incorporado (S/N)", {}},
               {"ORDENADOR", "Ordenador Desp.", {}},
               {"UND_GESTORA", "Unid. Gestora", {}}};
    CampoRegistro cpf = campoRegistro("CPF", "C.P.F. do Responsável*", Entrada::Mascara);
    cpf.mascara = kMascaraCpf;
    CampoRegistro grupoContabil = campoRegistro("GRUPO_CONT", kRotuloGrupoOrgao, Entrada::Digitos, 2);
    grupoContabil.nota = QStringLiteral("Obs.: Agrupe as Unidades Orçamentárias para fins contábeis. ");
    CampoRegistro ug = campoRegistro("UND_GESTORA", "Unidade Gestora", Entrada::Lookup);
    ug.lookupDataset = "tbEmpresa";
    ug.lookupChave = "UND_GESTORA";
    ug.lookupTexto = "RAZSOC";
    d.campos = {campoRegistro("CODIGO", kRotuloCodigoOrgao, Entrada::Digitos, 5),
                opcoes("PODER", kRotuloPoderOrgao, Entrada::Lista, kNaturezasJuridicas,
                       primeirosCaracteres(kNaturezasJuridicas)),
                campoRegistro("DESCR", kRotuloDescricaoOrgao, Entrada::Maiuscula, 50),
                campoRegistro("RESPONSAVEL", kRotuloResponsavelOrgao, Entrada::Maiuscula, 50),
                cpf,
                opcoes("TIPOATO", "Ato Administrativo*", Entrada::Lista, kAtosAdministrativos,
                       primeirosCaracteres(kAtosAdministrativos)),
                campoRegistro("CONTATO", "Telefone de Contato", Entrada::Texto, 20),
                opcoes("AUTARQUIA", "Grupo Distinto ", Entrada::Radio, kSimNao, kSN),
                opcoes("INCORPORADO", "Órgão de Incorporação?", Entrada::Radio, kSimNao, kSN),
                opcoes("ORDENADOR", "Ordenador da Despesa", Entrada::Radio, kSimNao, kSN),
                grupoContabil,
                ug,
                campoRegistro("chkAlterarData", "Alterar data de cadastro p/ ordenador", Entrada::Opcao),
                campoRegistro("DATACAD", "Data de cadastro", Entrada::Data)};
    const auto prepararData = [](Registry& r) {
        r.marcar(QStringLiteral("chkAlterarData"), false);
        r.habilitar(QStringLiteral("DATACAD"), false);
    };
    d.aoAbrir = [](Registry& r) { r.lista(QStringLiteral("tbEmpresa")).open(); };
    d.aoFechar = [](Registry& r) { r.lista(QStringLiteral("tbEmpresa")).close(); };
    d.aoIncluir = [prepararData](Registry& r) {
        r.definir("PODER", "2");
        r.definir("TIPOATO", "3");
        r.definir("GRUPO_CONT", 0);
        for (const char* c : {"AUTARQUIA", "INCORPORADO", "ORDENADOR"})
            r.definir(QString::fromLatin1(c), "N");
        r.definir("DATACAD", QDate::currentDate());
        prepararData(r);
    };
    d.aoAlterar = prepararData;
    d.aoSair["chkAlterarData"] = [](Registry& r) {
        const bool marcado = r.marcado(QStringLiteral("chkAlterarData"));
        r.habilitar(QStringLiteral("DATACAD"), marcado);
        if (marcado)
            r.focar(QStringLiteral("DATACAD"));
    };
    d.aoSair["CPF"] = [](Registry& r) {
        const QString cpf = r.texto(QStringLiteral("CPF"));
        if (cpf.size() == 11 && !ValidarCPF(cpf)) {
            ui().error(kMsgCpfInvalido);
            r.definir(QStringLiteral("CPF"), db::Value());
            r.focar(QStringLiteral("CPF"));
        }
    };
    d.aoSair["GRUPO_CONT"] = [](Registry& r) {
        const db::Value g = r.valor(QStringLiteral("GRUPO_CONT"));
        if (!g.isNull() && (g.asInteger() > 9 || g.asInteger() < 0)) {
            ui().error(kMsgGrupoContabilInvalido);
            r.focar(QStringLiteral("GRUPO_CONT"));
        }
    };
    // The fields are the table's save rules, the first at fault named.
    d.valido = [](Registry& r) {
        // The registration date follows the day of the save unless the operator chose to set it.
        if (!r.marcado(QStringLiteral("chkAlterarData")))
            r.definir(QStringLiteral("DATACAD"), QDate::currentDate());
        return true;
    };
    d.carimbos = false;
    d.antesGravar = [](Registry& r) { carimbar(r, false); };
    // The year's first organ gives a session opened before it its work group.
    d.depoisGravar = [](Registry& r) { AtualizarGrupoSemOrgao(r.banco()); };
    return d;
}

RegistryDef registroFuncao()
{
    RegistryDef d = registroBase(
        QStringLiteral("TFuncaoNovo"), QStringLiteral("Cadastro de Função"), QStringLiteral("Função"),
        QStringLiteral("TBFUNCAO"), QStringLiteral("cdsTBFuncao"), 2,
        QStringLiteral("Não foi possível excluir esta função porque já existe referência para ela no sistema!"));
    d.codigoDigitos = true;
    d.campos[0].entrada = Entrada::Digitos;
    return d;
}

RegistryDef registroSubFuncao()
{
    return registroBase(
        QStringLiteral("TSubFuncaoNovo"), QStringLiteral("Cadastro de Sub Função"), QStringLiteral("Sub Função"),
        QStringLiteral("TBSUBFUNCAO"), QStringLiteral("cdsTBSubFuncao"), 3,
        QStringLiteral("Não foi possível excluir esta Sub Função porque já existe referência para ela no sistema!"));
}

RegistryDef registroAcao()
{
    RegistryDef d = registroBase(
        QStringLiteral("TAcaoNovo"), QStringLiteral("Cadastro de Ação"), QStringLiteral("Ação"),
        QStringLiteral("TBACAO"), QStringLiteral("cdsTBAcao"), 4,
        QStringLiteral("Não foi possível excluir esta Ação porque já existe referência para ela no sistema!"));
    d.grade = {{"CODIGO", "Código", {}},
               {"TIPO", "Tipo", {}},
               {"DESCR", "Descrição", {}},
               {"MEDIDA", "MEDIDA", {}},
               {"DESCRICAOMETA", "Descrição da Meta", {}}};
    d.campos.push_back(
        opcoes("TIPO", "Tipo da Ação*", Entrada::Radio, {"Projeto", "Atividade", "Especial"}, {"P", "A", "E"}));
    d.campos.push_back(opcoes("PRODUTO", "Produto", Entrada::Radio, {"Bens", "Serviço", "Outros"}, {"1", "2", "3"}));
    d.campos.push_back(campoRegistro("MEDIDA", kRotuloMedidaAcao, Entrada::Texto, 50));
    d.campos.push_back(campoRegistro("DESCRICAOMETA", kRotuloMetaAcao, Entrada::Texto, 150));
    d.aoIncluir = [](Registry& r) {
        r.definir("TIPO", "A");
        r.definir("PRODUTO", "3");
    };
    // The fields are the table's save rules, the first at fault named.
    d.valido = [](Registry&) { return true; };
    return d;
}

RegistryDef registroNdesp()
{
    RegistryDef d = registroBase(
        QStringLiteral("TNdespNovo"), QStringLiteral("Cadastro de Natureza da Despesa"),
        QStringLiteral("Natureza da Despesa"), QStringLiteral("TBNDESP"), QStringLiteral("cdsTBNDesp"), 10,
        QStringLiteral(
            "Não foi possível excluir esta natureza da despesa porque já existe referência para ela no sistema!"));
    d.codigoDigitos = true;
    d.mascaraCodigo = kMascaraNaturezaDespesa;
    d.campos[0].entrada = Entrada::Mascara;
    d.campos[0].mascara = kMascaraNaturezaDespesa;
    d.campos.push_back(opcoes("ACEITA", "Aceita Lançamento ", Entrada::Radio, kSimNao, kSN));
    d.aoIncluir = [](Registry& r) { r.definir("ACEITA", "S"); };
    return d;
}

} // namespace tavrin
